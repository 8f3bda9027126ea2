# The audio sources that a run's script calls and that the real AviSynth of the tests lacks
# (MPASource is a plug-in of its own, DirectShowSource one that needs DirectShow): each
# insists that its file exists, as the real one does, and gives silence in its place.
function MPASource(string file) {
    Assert(Exist(file), "MPASource: no file " + file)
    return BlankClip(length=1, fps=25, audio_rate=48000, channels=2)
}
function DirectShowSource(string file) {
    Assert(Exist(file), "DirectShowSource: no file " + file)
    return BlankClip(length=1, fps=25, audio_rate=48000, channels=6)
}
