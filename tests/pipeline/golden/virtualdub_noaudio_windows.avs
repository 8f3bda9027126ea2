LoadPlugin("C:\Program Files\AviSynth\plugins\DGDecode.dll")
Video=MPEG2Source("D:\OUT\MOVIE\DGIndexOut.d2v")

AudioDub(Video,Audio)
