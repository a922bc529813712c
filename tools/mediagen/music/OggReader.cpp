/*
 * Decodes a whole Vorbis file into two sample vectors of equal length, and throws when it cannot
 * be opened, has another sample rate or fails to decode.
 */
#include "music/OggReader.h"

#include "music/Synth.h"

#include <vorbis/vorbisfile.h>

#include <stdexcept>

namespace mediagen {

StereoBuffer readOggVorbis(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) throw std::runtime_error("cannot read " + path + " as Ogg Vorbis");
    const vorbis_info* info = ov_info(&file, -1);
    const int channels = info->channels;
    if (info->rate != sampleRate) {
        ov_clear(&file);
        throw std::runtime_error(path + " is not sampled at 44.1 kHz");
    }
    StereoBuffer audio;
    float** pcm = nullptr;
    int section = 0;
    long got;
    while ((got = ov_read_float(&file, &pcm, 4096, &section)) > 0) {
        audio.left.insert(audio.left.end(), pcm[0], pcm[0] + got);
        // A mono file has only pcm[0], so that channel is read again.
        audio.right.insert(audio.right.end(), pcm[channels > 1 ? 1 : 0], pcm[channels > 1 ? 1 : 0] + got);
    }
    ov_clear(&file);
    // Zero is the normal end of the file, a negative value an error.
    if (got < 0) throw std::runtime_error(path + " is damaged");
    return audio;
}

}  // namespace mediagen
