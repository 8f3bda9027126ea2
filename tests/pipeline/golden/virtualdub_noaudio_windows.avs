LoadPlugin("C:\Program Files\AviSynth\plugins\DGDecode.dll")
LoadPlugin("C:\Program Files\AviSynth\plugins\mpasource.dll")
Video=MPEG2Source("D:\OUT\MOVIE\DGIndexOut.d2v")

AudioDub(Video,Audio)
