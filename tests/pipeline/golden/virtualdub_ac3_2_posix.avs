LoadPlugin("/opt/avs/DGDecode.dll")
Video=MPEG2Source("/home/u/out/Movie/DGIndexOut.d2v")
Audio=DirectShowSource("/home/u/out/Movie/ProjectXOut[1].ac3")
AudioDub(Video,Audio)
