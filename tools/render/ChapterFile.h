#pragma once
// The title and the chapters of a capture as an ffmpeg metadata file
// (";FFMETADATA1"), which `ffmpeg -i FILE -map_metadata N -map_chapters N`
// puts into a video. One chapter per scene of the script that has frames in
// the range, named after its title, plus the warning card's when it leads.
// Chapter bounds are counted in frames (TIMEBASE 1/fps), so they fall
// exactly on the frames where the scenes change.
#include "tools/render/FrameSchedule.h"

#include <string>

// The metadata of frames [firstFrame, endFrame) of the show, after
// `cardFrames` frames of the warning card (0: none).
std::string chapterMetadata(const FrameSchedule& schedule, long long firstFrame, long long endFrame,
                            long long cardFrames, bool gentle);
