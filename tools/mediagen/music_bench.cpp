// How long the build waits for the music: rendering the whole song, its
// mastering, and the Ogg Vorbis encoding, each once (they take seconds).
// Goal: all three together well under a minute in a Release build.
#include "music/Music.h"
#include "music/OggWriter.h"
#include "music/Renderer.h"

#include <benchmark/benchmark.h>

namespace {

using namespace mediagen;

const StereoBuffer& renderedSong() {
    static const StereoBuffer audio = renderSong(murkwenSong(), [](double) {});
    return audio;
}

void BM_RenderSong(benchmark::State& state) {
    for (auto _ : state) {
        StereoBuffer audio = renderSong(murkwenSong(), [](double) {});
        benchmark::DoNotOptimize(audio.left.data());
    }
}
BENCHMARK(BM_RenderSong)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MasterSong(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        StereoBuffer audio = renderedSong();
        state.ResumeTiming();
        masterBuffer(audio, musicRmsDb, musicCeilingDb);
        benchmark::DoNotOptimize(audio.left.data());
    }
}
BENCHMARK(BM_MasterSong)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EncodeSong(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<unsigned char> bytes = encodeOggVorbis(renderedSong(), 0.5f, [](double) {});
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_EncodeSong)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
