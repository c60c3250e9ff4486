// SPDX-License-Identifier: MIT
#include "platform/file_version.h"

#include <elf.h>

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace halorin::platform {
namespace {

// The ELF structures are read by copying their bytes, which is only right on a little-endian host.
static_assert(std::endian::native == std::endian::little);

constexpr std::string_view sectionName = ".halorin.version";

// wLength is 16 bits, so a genuine block is never larger; anything beyond is not ours.
constexpr std::uint64_t maxSectionSize = 0x10000;

struct Extent
{
    std::uint64_t offset;
    std::uint64_t size;
};

// Reads from a file only what lies inside it, so that no offset taken from the file can reach
// beyond its end.
class BoundedFile
{
public:
    explicit BoundedFile(const std::filesystem::path &path)
    {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error)
            return;
        m_stream.open(path, std::ios::binary);
        if (m_stream)
            m_size = size;
    }

    std::uint64_t size() const { return m_size; }

    bool contains(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= m_size && length <= m_size - offset;
    }

    bool read(std::uint64_t offset, std::span<std::byte> out)
    {
        if (!contains(offset, out.size()))
            return false;
        m_stream.seekg(static_cast<std::streamoff>(offset));
        m_stream.read(reinterpret_cast<char *>(out.data()),
                      static_cast<std::streamsize>(out.size()));
        // The file may have shrunk since its size was taken.
        if (m_stream.gcount() == static_cast<std::streamsize>(out.size()))
            return true;
        m_stream.clear();
        return false;
    }

    template<typename T>
    requires std::is_trivially_copyable_v<T>
    bool read(std::uint64_t offset, T &value)
    {
        return read(offset, std::as_writable_bytes(std::span(&value, 1)));
    }

private:
    std::ifstream m_stream;
    std::uint64_t m_size = 0;
};

std::optional<Extent> findVersionSection(BoundedFile &file)
{
    Elf64_Ehdr header;
    if (!file.read(0, header))
        return std::nullopt;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
        || header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_ident[EI_VERSION] != EV_CURRENT
        || header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;

    // When the count or the names' index do not fit the header, section 0 holds them.
    Elf64_Shdr first;
    if (header.e_shoff == 0 || !file.read(header.e_shoff, first))
        return std::nullopt;
    const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    const std::uint64_t namesIndex
        = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    // The first read proved e_shoff lies inside the file.
    if (count > (file.size() - header.e_shoff) / sizeof(Elf64_Shdr) || namesIndex >= count)
        return std::nullopt;

    const auto sectionHeader = [&](std::uint64_t index) -> std::optional<Elf64_Shdr> {
        Elf64_Shdr section;
        if (!file.read(header.e_shoff + index * sizeof(Elf64_Shdr), section))
            return std::nullopt;
        return section;
    };
    const std::optional<Elf64_Shdr> names = sectionHeader(namesIndex);
    if (!names || names->sh_type == SHT_NOBITS || !file.contains(names->sh_offset, names->sh_size))
        return std::nullopt;

    for (std::uint64_t index = 1; index < count; ++index) {
        const std::optional<Elf64_Shdr> section = sectionHeader(index);
        if (!section)
            return std::nullopt;
        // Our name with its terminator; a name running past the names' section is not ours.
        std::array<char, sectionName.size() + 1> name;
        if (section->sh_name > names->sh_size || name.size() > names->sh_size - section->sh_name
            || !file.read(names->sh_offset + section->sh_name,
                          std::as_writable_bytes(std::span(name)))
            || name.back() != '\0'
            || std::string_view(name.data(), sectionName.size()) != sectionName)
            continue;
        if (section->sh_type == SHT_NOBITS || section->sh_size == 0
            || section->sh_size > maxSectionSize
            || !file.contains(section->sh_offset, section->sh_size))
            return std::nullopt;
        return Extent {section->sh_offset, section->sh_size};
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path runningExecutablePath()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

std::vector<std::byte> versionInformation(const std::filesystem::path &file)
{
    BoundedFile bounded(file);
    const std::optional<Extent> section = findVersionSection(bounded);
    if (!section)
        return {};
    std::vector<std::byte> block(section->size);
    if (!bounded.read(section->offset, std::span(block)))
        return {};
    return block;
}

} // namespace halorin::platform
