#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Swatch exchange files built byte by byte from the published layout: "ASEF", version as two
// 16-bit numbers, the block count, then blocks of a 16-bit type and a 32-bit length; a swatch
// holds its name (16-bit length in UTF-16 units with the NUL, UTF-16 BE), the model as four
// letters, 32-bit floats and a 16-bit colour type. Everything big-endian.
class AseBuilder {
public:
    AseBuilder &swatch(std::u16string_view name, const char *model, std::initializer_list<float> values)
    {
        std::string body = nameBytes(name);
        body.append(model, 4);
        for (const float value : values)
            u32(body, std::bit_cast<std::uint32_t>(value));
        u16(body, 2);
        return block(0x0001, body);
    }
    AseBuilder &groupStart(std::u16string_view name) { return block(0xC001, nameBytes(name)); }
    AseBuilder &groupEnd() { return block(0xC002, {}); }
    AseBuilder &block(std::uint16_t type, const std::string &body)
    {
        u16(m_blocks, type);
        u32(m_blocks, std::uint32_t(body.size()));
        m_blocks += body;
        ++m_count;
        return *this;
    }
    std::string bytes(std::uint16_t major = 1) const
    {
        std::string out = "ASEF";
        u16(out, major);
        u16(out, 0);
        u32(out, m_count);
        return out + m_blocks;
    }

    static void u16(std::string &out, std::uint16_t value)
    {
        out += char(value >> 8);
        out += char(value & 0xFF);
    }
    static void u32(std::string &out, std::uint32_t value)
    {
        u16(out, std::uint16_t(value >> 16));
        u16(out, std::uint16_t(value & 0xFFFF));
    }
    static std::string nameBytes(std::u16string_view name)
    {
        std::string out;
        u16(out, std::uint16_t(name.size() + 1));
        for (const char16_t unit : name)
            u16(out, unit);
        u16(out, 0);
        return out;
    }

private:
    std::string m_blocks;
    std::uint32_t m_count = 0;
};
