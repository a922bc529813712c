#pragma once
// The demo's music as a WAV file cut to a range of captured frames. The track
// starts at demo time 0 (the demo starts it right after building the effects,
// which the capture counts as taking no time), so the samples heard with frame
// k start at sample k * rate / fps. After the track has ended the demo keeps
// running in silence, and so does the file: the rest is zeros. Samples are
// written as decoded, at the track's own rate and channel count, 16-bit.
#include "tools/render/FrameSchedule.h"
#include "tools/output/OutputFile.h"

#include <string>

// Writes the music heard with frames [firstFrame, endFrame) into `file`,
// after the silence of `leadFrames` frames (the warning card's) when given.
bool writeMusicWav(const std::string& oggPath, const FrameSchedule& schedule, long long firstFrame,
                   long long endFrame, OutputFile& file, std::string& error, long long leadFrames = 0);
