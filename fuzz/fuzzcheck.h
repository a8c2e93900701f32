#pragma once

#include "colour/longcolor.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

// A broken promise is a finding: say which and where, then abort so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

namespace fuzz {

// Bytes as UTF-8 to code points, as a text field would hand them over; a byte that starts no
// valid sequence becomes U+FFFD.
inline colour::Text DecodeUtf8(const std::uint8_t *data, std::size_t size)
{
    colour::Text text;
    text.reserve(size);
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i];
        int length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        }
        bool valid = length > 0 && i + std::size_t(length) <= size;
        for (int k = 1; valid && k < length; ++k) {
            const std::uint8_t next = data[i + std::size_t(k)];
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        valid = valid && c >= least && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        text += valid ? c : U'\uFFFD';
        i += valid ? std::size_t(length) : 1;
    }
    return text;
}

// An ASCII text (the display forms) as code points.
inline colour::Text Widen(std::string_view ascii)
{
    return colour::Text(ascii.begin(), ascii.end());
}

// Takes fixed-size values from the front of the input; zeros once it runs out.
class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    template <typename T>
    T take()
    {
        T value{};
        const std::size_t n = m_size < sizeof(T) ? m_size : sizeof(T);
        if (n > 0)
            std::memcpy(&value, m_data, n);
        m_data += n;
        m_size -= n;
        return value;
    }
    const std::uint8_t *rest() const { return m_data; }
    std::size_t restSize() const { return m_size; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

} // namespace fuzz
