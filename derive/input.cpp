// SPDX-License-Identifier: MIT
#include "derive/input.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace halorin::derive {

namespace {

// Turns a stream, plain or gzip, into lines. LineReader asks ByteSource for bytes whenever its
// buffer holds no complete line; ByteSource looks at the first two bytes on the first read and
// from then on either passes the stream through or inflates it. In both classes a read of 0 bytes
// means the end, while failures are thrown as InputError. Lines are views into the reader's
// buffer, which the next refill moves.
constexpr std::size_t chunkSize = 1 << 18;
constexpr std::size_t lineBufferSize = 1 << 20;

} // namespace

struct ByteSource::Gzip
{
    // Zeroed so that zlib uses its own allocation functions, and so that inflateEnd does no harm
    // if the initialisation failed.
    z_stream stream = {};
    std::vector<unsigned char> input = std::vector<unsigned char>(chunkSize);
    bool inputEnded = false;
    // Kept apart from inputEnded: the data is complete only when the input ends just after a
    // member.
    bool memberEnded = false;

    ~Gzip() { inflateEnd(&stream); }
};

ByteSource::ByteSource(std::FILE *stream, bool owned, std::string name)
    : m_stream(stream), m_owned(owned), m_name(std::move(name))
{ }

// Defined here, where Gzip is a complete type, as the unique_ptr needs it to delete one.
ByteSource::~ByteSource()
{
    if (m_owned && m_stream)
        std::fclose(m_stream);
}

// fread returns less than asked for only at the end or on an error, and ferror tells the two
// apart.
std::size_t ByteSource::readRaw(char *buffer, std::size_t size)
{
    const std::size_t count = std::fread(buffer, 1, size, m_stream);
    if (count < size && std::ferror(m_stream))
        throw InputError(m_name + ": cannot read: " + std::strerror(errno));
    m_consumed += count;
    return count;
}

std::size_t ByteSource::read(char *buffer, std::size_t size)
{
    if (!m_started) {
        m_started = true;
        m_peekedSize = readRaw(m_peeked, 1);
        if (m_peekedSize == 1)
            m_peekedSize += readRaw(m_peeked + 1, 1);
        // The casts matter where char is signed: 0x8b would otherwise compare as a negative
        // number.
        if (m_peekedSize == 2 && static_cast<unsigned char>(m_peeked[0]) == 0x1f
            && static_cast<unsigned char>(m_peeked[1]) == 0x8b) {
            m_gzip = std::make_unique<Gzip>();
            // 16 + window bits: the gzip wrapper, not zlib's.
            if (inflateInit2(&m_gzip->stream, 16 + MAX_WBITS) != Z_OK)
                throw InputError(m_name + ": cannot start decompressing");
            // The two bytes are already gone from the stream, but belong to the gzip header, so
            // they become the first input of inflate.
            std::memcpy(m_gzip->input.data(), m_peeked, 2);
            m_gzip->stream.next_in = m_gzip->input.data();
            m_gzip->stream.avail_in = 2;
            m_peekedSize = 0;
        }
    }
    if (m_gzip)
        return inflateInto(buffer, size);
    std::size_t count = 0;
    // A caller asking for a single byte gets the first one; the second moves to the front and
    // waits for the next call.
    if (m_peekedSize > 0) {
        count = std::min(size, m_peekedSize);
        std::memcpy(buffer, m_peeked, count);
        m_peekedSize -= count;
        std::memmove(m_peeked, m_peeked + count, m_peekedSize);
    }
    return count + readRaw(buffer + count, size - count);
}

std::size_t ByteSource::inflateInto(char *buffer, std::size_t size)
{
    Gzip &g = *m_gzip;
    g.stream.next_out = reinterpret_cast<unsigned char *>(buffer);
    g.stream.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    const uInt wanted = g.stream.avail_out;
    // Goes on until there is some output, because a header can use up input without giving any. A
    // return of 0 would be taken for the end.
    while (g.stream.avail_out == wanted) {
        if (g.stream.avail_in == 0 && !g.inputEnded) {
            const std::size_t count
                = readRaw(reinterpret_cast<char *>(g.input.data()), g.input.size());
            g.inputEnded = count == 0;
            g.stream.next_in = g.input.data();
            g.stream.avail_in = static_cast<uInt>(count);
        }
        if (g.memberEnded) {
            if (g.stream.avail_in == 0 && g.inputEnded)
                break;
            // gzip writes concatenated files as one member after another.
            inflateReset(&g.stream);
            g.memberEnded = false;
        }
        // The input stopped inside a member: an error, not a normal end, so that a truncated file
        // does not pass for a shorter one.
        if (g.stream.avail_in == 0 && g.inputEnded)
            throw InputError(m_name + ": the compressed data ends early");
        const int status = inflate(&g.stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            g.memberEnded = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            throw InputError(m_name + ": damaged compressed data"
                             + (g.stream.msg ? std::string(" (") + g.stream.msg + ")" : ""));
    }
    return wanted - g.stream.avail_out;
}

LineReader::LineReader(ByteSource &source) : m_source(source), m_buffer(lineBufferSize) { }

// Moves the unread bytes to the front and reads more behind them, which invalidates earlier views.
// Returns false once the source has ended.
bool LineReader::fill()
{
    if (m_atEnd)
        return false;
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // Only a line longer than the buffer makes it grow.
    if (m_end == m_buffer.size())
        m_buffer.resize(m_buffer.size() * 2);
    const std::size_t count = m_source.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    m_end += count;
    m_atEnd = count == 0;
    return count > 0;
}

bool LineReader::next(std::string_view &line)
{
    if (m_pushedBack) {
        m_pushedBack = false;
        line = m_last;
        ++m_lineNumber;
        return true;
    }
    std::size_t searched = m_begin;
    for (;;) {
        const char *const start = m_buffer.data() + searched;
        const auto *const newline
            = static_cast<const char *>(std::memchr(start, '\n', m_end - searched));
        if (newline) {
            const char *const first = m_buffer.data() + m_begin;
            std::size_t length = static_cast<std::size_t>(newline - first);
            const bool cr = length > 0 && first[length - 1] == '\r';
            // The number is still 0 only for the first line, so this and the byte order mark are
            // settled before it is increased.
            if (m_lineNumber == 0)
                m_crlf = cr;
            if (cr)
                --length;
            line = m_last = withoutByteOrderMark(std::string_view(first, length));
            m_begin = static_cast<std::size_t>(newline - m_buffer.data()) + 1;
            ++m_lineNumber;
            return true;
        }
        // Taken before fill, which shifts the bytes. With begin 100 and end 150 the search resumes
        // at 50 after the shift, without scanning those bytes again.
        const std::size_t pending = m_end - m_begin;
        if (!fill()) {
            // Text that ends in a newline gives no extra empty line.
            if (pending == 0)
                return false;
            // The last line, without an end.
            const char *const first = m_buffer.data() + m_begin;
            std::size_t length = pending;
            if (first[length - 1] == '\r')
                --length;
            line = m_last = withoutByteOrderMark(std::string_view(first, length));
            m_begin = m_end;
            ++m_lineNumber;
            return true;
        }
        searched = m_begin + pending;
    }
}

std::string_view LineReader::withoutByteOrderMark(std::string_view line) const
{
    // Spreadsheets start UTF-8 text with one, which would stick to the first column's name.
    if (m_lineNumber == 0 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    return line;
}

// Works for one line only, and only after a successful next: m_last still points into the buffer
// because nothing has been read since. The number is lowered here because next raises it again.
void LineReader::pushBack()
{
    m_pushedBack = true;
    --m_lineNumber;
}

} // namespace halorin::derive
