// Times building the gradient square's BMP buffer, which runs on every click that picks a
// colour while the gradient palette is shown.

#include "colour/depth.h"
#include "palettes/gradientsquare.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main()
{
    constexpr int Repetitions = 200;
    constexpr int Steps[] = {colour::Depth24Bit, colour::Depth16Bit, colour::DepthWebSafe};

    for (const int step : Steps) {
        unsigned checksum = 0; // keeps the work from being optimised away
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Repetitions; ++i) {
            const auto buffer = palettes::GradientSquareBuffer(colour::Compose(i, 255 - i, 128), step);
            if (!buffer) {
                std::fprintf(stderr, "building the square failed\n");
                return EXIT_FAILURE;
            }
            checksum += buffer->back();
        }
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        std::printf("gradient square, step %2d: %.3f ms per fill (%d fills, checksum %u)\n", step,
                    elapsed.count() / Repetitions, Repetitions, checksum);
    }
    return EXIT_SUCCESS;
}
