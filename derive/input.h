// SPDX-License-Identifier: MIT
//
// The bytes of an input file or of stdin, inflated on the way when they are gzip's, and the lines
// they hold. Reading is in large chunks into one buffer that is reused: a line is a view into it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halorin::derive {

// An input that cannot be read, or whose compressed data is damaged.
class InputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ByteSource
{
public:
    // Reads stream, in binary mode; closes it at the end when owned. name is for messages.
    ByteSource(std::FILE *stream, bool owned, std::string name);
    ~ByteSource();
    ByteSource(const ByteSource &) = delete;
    ByteSource &operator=(const ByteSource &) = delete;

    // Up to size bytes; 0 at the end. Throws InputError.
    std::size_t read(char *buffer, std::size_t size);

    // Bytes taken from the stream so far, compressed ones for gzip input: for progress against
    // the file's size.
    std::uint64_t consumed() const { return m_consumed; }
    bool compressed() const { return m_gzip != nullptr; }
    const std::string &name() const { return m_name; }

private:
    std::size_t readRaw(char *buffer, std::size_t size);
    std::size_t inflateInto(char *buffer, std::size_t size);

    struct Gzip;
    std::FILE *m_stream;
    bool m_owned;
    std::string m_name;
    std::uint64_t m_consumed = 0;
    bool m_started = false;
    // The first bytes, read to look for gzip's magic and not yet handed out.
    char m_peeked[2] = {};
    std::size_t m_peekedSize = 0;
    std::unique_ptr<Gzip> m_gzip;
};

class LineReader
{
public:
    explicit LineReader(ByteSource &source);

    // The next line without its end (LF, or CR LF); false at the end of the input. The view is
    // valid until the next call.
    bool next(std::string_view &line);
    // Hands the line last returned out once more on the next call.
    void pushBack();
    // The number of the line last returned, from 1.
    long lineNumber() const { return m_lineNumber; }
    // Whether the first line ended in CR LF.
    bool crlf() const { return m_crlf; }
    ByteSource &source() { return m_source; }

private:
    bool fill();
    std::string_view withoutByteOrderMark(std::string_view line) const;

    ByteSource &m_source;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_atEnd = false;
    bool m_pushedBack = false;
    std::string_view m_last;
    long m_lineNumber = 0;
    bool m_crlf = false;
};

} // namespace halorin::derive
