LoadPlugin("C:\Program Files\AviSynth\plugins\DGDecode.dll")
Video=MPEG2Source("D:\OUT\MOVIE\DGIndexOut.d2v")
Audio=DirectShowSource("D:\OUT\MOVIE\ProjectXOut.ac3")
AudioDub(Video,Audio)
