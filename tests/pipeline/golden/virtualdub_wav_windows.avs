LoadPlugin("C:\Program Files\AviSynth\plugins\DGDecode.dll")
Video=MPEG2Source("D:\OUT\MOVIE\DGIndexOut.d2v")
Audio=WAVSource("D:\OUT\MOVIE\ProjectXOut.mp2.wav")
AudioDub(Video,Audio)
