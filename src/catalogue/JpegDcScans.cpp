/*
 * Makes a picture an eighth of the size from a progressive JPEG, using only the DC coefficient of
 * each 8 by 8 block, which stands for the block's mean. DcReader walks the file's markers, keeps
 * the tables and the frame it meets, and for each DC scan has Bits take Huffman codes out of Bytes
 * and add them to the components' coefficients; AC scans are stepped over. The frame and the
 * tables must come before the scans that use them. Reading ends as soon as every component has its
 * last DC bit, so the rest of the file is not touched. The coefficients are then scaled to
 * samples, smoothly enlarged where a component is coarser, and turned into RGB.
 */
#include "catalogue/JpegDcScans.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// The file's bytes, a block at a time: a large photograph is never held whole.
class Bytes {
public:
    // The device is kept by reference, must outlive this object, and is read on from wherever it
    // stands.
    explicit Bytes(QIODevice &device) : device_(device), buffer_(64 * 1024) {}

    // The next byte, or -1 at the end of the file.
    int next()
    {
        // Equal positions mean the block is used up; both start at 0, so the first call fills it.
        if (position_ == end_ && !fill()) {
            return -1;
        }
        // Without the cast to uchar a byte of 0xFF could come out as -1 and be taken for the end
        // of the file.
        return uchar(buffer_[size_t(position_++)]);
    }

    // Copies across as many blocks as needed; on false, part of `data` may already be written.
    bool read(char *data, qint64 count)
    {
        while (count > 0) {
            if (position_ == end_ && !fill()) {
                return false;
            }
            const qint64 part = qMin(count, end_ - position_);
            std::memcpy(data, buffer_.data() + position_, size_t(part));
            data += part;
            position_ += part;
            count -= part;
        }
        return true;
    }

    // Steps over entropy-coded data to the next marker that is not a restart (or to any marker); its code, or -1
    // at the end.
    int skipToMarker(bool restarts = false)
    {
        for (;;) {
            const void *found = std::memchr(buffer_.data() + position_, 0xff, size_t(end_ - position_));
            if (!found) {
                position_ = end_;
                if (!fill()) {
                    return -1;
                }
                continue;
            }
            // Only the 0xFF is passed here. Its code is fetched through next(), so a marker split
            // between two blocks is still found.
            position_ = static_cast<const char *>(found) - buffer_.data() + 1;
            const int code = markerCode();
            // FF 00 is data and FF D3 a restart, so both are passed by default; FF DA ends the
            // search and returns 0xda.
            if (code < 0 || (code != 0 && (restarts || code < 0xd0 || code > 0xd7))) {
                return code;
            }
        }
    }

    // What follows a 0xFF: the marker's code past any fill bytes, 0 for a stuffed data byte, -1 at the end.
    int markerCode()
    {
        int code = next();
        while (code == 0xff) {
            code = next();
        }
        return code;
    }

private:
    bool fill()
    {
        const qint64 got = device_.read(buffer_.data(), qint64(buffer_.size()));
        // A read error counts as the end. The positions stay equal, so later calls try again and
        // do not hand out old bytes.
        if (got <= 0) {
            return false;
        }
        position_ = 0;
        end_ = got;
        return true;
    }

    QIODevice &device_;
    std::vector<char> buffer_;
    qint64 position_ = 0;
    qint64 end_ = 0;
};

// A DC Huffman table: codes of up to 9 bits are found in one look-up, longer ones by length.
struct HuffmanTable {
    // A length of 0 marks nine bits that begin no code of up to nine bits.
    struct Entry {
        quint8 length = 0;
        quint8 symbol = 0;
    };
    std::array<Entry, 512> fast {};
    // These arrays are indexed by code length, with index 0 unused: the largest and smallest code
    // of that length, and the place of its first symbol in `symbols`.
    std::array<int, 17> maxCode {};
    std::array<int, 17> minCode {};
    std::array<int, 17> firstSymbol {};
    std::vector<quint8> symbols;
    bool defined = false;

    // False for a table whose codes do not fit their lengths.
    bool build(const std::array<int, 17> &counts, std::vector<quint8> values)
    {
        // There must be at least as many values as the counts add up to; readHuffmanTables()
        // checks this before it calls.
        symbols = std::move(values);
        fast.fill({});
        // Codes count upwards within a length and double on the way to the next. One code of
        // length 2 and two of length 3 become 00, 010 and 011.
        int code = 0;
        int k = 0;
        for (int length = 1; length <= 16; ++length) {
            minCode[size_t(length)] = code;
            firstSymbol[size_t(length)] = k;
            for (int i = 0; i < counts[size_t(length)]; ++i, ++k, ++code) {
                if (code >= (1 << length)) {
                    return false;
                }
                if (length <= 9) {
                    // A short code fills every entry whose nine bits begin with it: 010 has a
                    // shift of 6 and takes entries 128 to 191.
                    const int shift = 9 - length;
                    for (int low = 0; low < (1 << shift); ++low) {
                        fast[size_t((code << shift) | low)] = { quint8(length), symbols[size_t(k)] };
                    }
                }
            }
            // A length without codes gets -1, which no code read can be less than or equal to.
            maxCode[size_t(length)] = counts[size_t(length)] ? code - 1 : -1;
            code <<= 1;
        }
        defined = true;
        return true;
    }
};

// The bits of one scan's entropy-coded data; a marker ends them (zeros follow, as in libjpeg).
class Bits {
public:
    explicit Bits(Bytes &bytes) : bytes_(bytes) {}

    // Takes the next `count` bits, highest first. Requests reach 16 bits at most and whole bytes
    // are added, so no more than 23 bits wait at a time and the 32-bit accumulator has room; the
    // mask removes older bits above them.
    int get(int count)
    {
        fillTo(count);
        count_ -= count;
        return int((accumulator_ >> count_) & ((1u << count) - 1));
    }

    // The next Huffman-coded symbol, or -1 for a code the table does not have.
    int decode(const HuffmanTable &table)
    {
        // Sixteen bits are the longest code. Bits beyond the code found stay in the accumulator
        // for the next call.
        fillTo(16);
        const auto &entry = table.fast[(accumulator_ >> (count_ - 9)) & 0x1ff];
        if (entry.length) {
            count_ -= entry.length;
            return entry.symbol;
        }
        // A miss in the fast table leaves only lengths from 10 up. Codes of one length are
        // consecutive, so the distance from the smallest gives the symbol's place.
        for (int length = 10; length <= 16; ++length) {
            const int code = int((accumulator_ >> (count_ - length)) & ((1u << length) - 1));
            if (code <= table.maxCode[size_t(length)]) {
                count_ -= length;
                const size_t index = size_t(table.firstSymbol[size_t(length)] + code - table.minCode[size_t(length)]);
                return index < table.symbols.size() ? table.symbols[index] : -1;
            }
        }
        return -1;
    }

    // At a restart interval's end: the bits left are padding, and the restart marker is passed.
    void restart()
    {
        // The file is searched only if filling has not already run into the marker. A restart
        // marker is then cleared so that data flows again; any other stays, and the remaining
        // blocks read zeros.
        count_ = 0;
        accumulator_ = 0;
        if (marker_ < 0) {
            marker_ = bytes_.skipToMarker(true);
        }
        if (marker_ >= 0xd0 && marker_ <= 0xd7) {
            marker_ = -1;
        }
    }

    // The marker that ended the scan, read on if the data ended before it.
    int endOfScan()
    {
        // A restart marker left standing after the last block does not end the scan, so the search
        // goes on to the next real marker.
        const int marker = marker_ >= 0 ? marker_ : bytes_.skipToMarker();
        return marker >= 0xd0 && marker <= 0xd7 ? bytes_.skipToMarker() : marker;
    }

private:
    void fillTo(int count)
    {
        while (count_ < count) {
            int byte = 0;
            // Once a marker or the end has been met the file is left alone, so that it stands just
            // past the marker when the scan is over.
            if (marker_ < 0 && !atEnd_) {
                byte = bytes_.next();
                if (byte == 0xff) {
                    // Code 0 means a stuffed byte, and `byte` keeps its value of 0xFF as data.
                    const int code = bytes_.markerCode();
                    if (code != 0) {
                        marker_ = code; // -1 at the end of the file
                        atEnd_ = code < 0;
                        byte = 0;
                    }
                } else if (byte < 0) {
                    atEnd_ = true;
                    byte = 0;
                }
            }
            accumulator_ = (accumulator_ << 8) | quint32(byte);
            count_ += 8;
        }
    }

    Bytes &bytes_;
    quint32 accumulator_ = 0;
    // How many of the accumulator's low bits are still unread.
    int count_ = 0;
    // The marker met while filling, or -1 while there is none.
    int marker_ = -1;
    bool atEnd_ = false;
};

// One colour component of the frame. Its `dc` array holds rows of `stride` blocks, including those
// that only pad the last MCUs, so it must be indexed by `stride`, while only blocksWide by
// blocksHigh of it belongs to the picture.
struct Component {
    int id = 0;
    int h = 1;
    int v = 1;
    int quantTable = 0;
    int quant = 0;        // the DC step, taken when the component's first scan starts
    int low = -1;         // the lowest bit of the means read so far; -1 before the first scan
    int blocksWide = 0;   // the component's own blocks
    int blocksHigh = 0;
    int stride = 0;       // blocks a row holds, with those that fill the last MCUs
    // Coefficients already shifted to their full place but not yet multiplied by `quant`; they
    // start at 0.
    std::vector<qint32> dc;
};

struct Frame {
    int width = 0;
    int height = 0;
    int maxH = 1;
    int maxV = 1;
    // MCUs are the units of interleaved scans, 8 * maxH by 8 * maxV pixels each, rounded up to
    // cover the picture.
    int mcusWide = 0;
    int mcusHigh = 0;
    std::vector<Component> components;
};

class DcReader {
public:
    explicit DcReader(QIODevice &device) : bytes_(device) {}

    // Gives a null image for a file it cannot use or when the callback returns false. The callback
    // runs at most once, when every component has had its first scan but some still lack bits.
    QImage read(const std::function<bool(QImage)> &firstScans)
    {
        if (bytes_.next() != 0xff || bytes_.next() != 0xd8) {
            return {};
        }
        int marker = nextMarker();
        bool shownFirst = false;
        while (marker >= 0 && marker != 0xd9) {
            switch (marker) {
            case 0xc2:
                // A scan refers to the components by pointer and their sizes are fixed by the
                // frame, so a second frame is refused.
                if (!frame_.components.empty() || !readFrame()) {
                    return {};
                }
                break;
            case 0xc4:
                if (!readHuffmanTables()) {
                    return {};
                }
                break;
            case 0xdb:
                if (!readQuantTables()) {
                    return {};
                }
                break;
            case 0xdd:
                if (!readRestartInterval()) {
                    return {};
                }
                break;
            case 0xda: {
                // readScan() has already found the marker after the scan, which is why this case
                // continues the loop without calling nextMarker().
                const int next = readScan();
                if (next == -2) {
                    return {};
                }
                // Tested before the callback, so a file whose first scans are already exact gives
                // just the final picture.
                if (allExact()) {
                    return picture(false);
                }
                if (!shownFirst && allStarted()) {
                    shownFirst = true;
                    if (firstScans && !firstScans(picture(true))) {
                        return {};
                    }
                }
                marker = next;
                continue;
            }
            default:
                // 0xc2 and 0xc4 have their own cases above, so the first range leaves only the
                // other frame kinds and codes that are not handled.
                if ((marker >= 0xc0 && marker <= 0xcf) || (marker >= 0xd0 && marker <= 0xd8)) {
                    if (marker >= 0xd0 && marker <= 0xd7) {
                        break; // a stray restart marker carries nothing
                    }
                    return {}; // another kind of frame, or a second start
                }
                if (!skipSegment()) {
                    // A segment cut short is treated as the end of the file, so that the means
                    // read before it still make a picture.
                    marker = -1;
                    continue;
                }
            }
            marker = nextMarker();
        }
        // The file ended before the last bits of the means: what was read is the picture.
        return allStarted() ? picture(false) : QImage();
    }

private:
    int nextMarker()
    {
        const int byte = bytes_.next();
        if (byte < 0) {
            return -1;
        }
        // Bytes that belong to no segment are passed until a marker turns up.
        return byte == 0xff ? bytes_.markerCode() : bytes_.skipToMarker();
    }

    bool readSegment(QByteArray &segment)
    {
        const int high = bytes_.next();
        const int low = bytes_.next();
        // The stored length counts its own two bytes, so anything below 2 is invalid and 2 is an
        // empty segment.
        if (low < 0 || high < 0 || (high << 8 | low) < 2) {
            return false;
        }
        segment.resize((high << 8 | low) - 2);
        return bytes_.read(segment.data(), segment.size());
    }

    bool skipSegment()
    {
        // The content is read and dropped, so the device need not be able to seek.
        QByteArray segment;
        return readSegment(segment);
    }

    bool readFrame()
    {
        QByteArray s;
        if (!readSegment(s) || s.size() < 6) {
            return false;
        }
        // The fields are precision, height and width in two bytes each, the number of components,
        // then three bytes a component.
        const auto at = [&s](int i) { return int(uchar(s[i])); };
        const int count = at(5);
        frame_.height = at(1) << 8 | at(2);
        frame_.width = at(3) << 8 | at(4);
        // Only 8-bit pictures with one or three components go on; picture() relies on that count.
        // A height of 0 is refused too.
        if (at(0) != 8 || (count != 1 && count != 3) || s.size() < 6 + 3 * count || frame_.width == 0
            || frame_.height == 0) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            Component c;
            c.id = at(6 + 3 * i);
            c.h = at(7 + 3 * i) >> 4;
            c.v = at(7 + 3 * i) & 15;
            c.quantTable = at(8 + 3 * i);
            // The factors are divisors and loop bounds later, and the table number indexes
            // `quant_`, so all must be in range here.
            if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quantTable > 3) {
                return false;
            }
            frame_.maxH = qMax(frame_.maxH, c.h);
            frame_.maxV = qMax(frame_.maxV, c.v);
            frame_.components.push_back(std::move(c));
        }
        // All these divisions round up. For a width of 1000 and a maxH of 2 there are 63 MCUs; a
        // component with h of 2 has 125 blocks of its own but a stride of 126, and one with h of 1
        // has 500 samples in 63 blocks.
        frame_.mcusWide = (frame_.width + 8 * frame_.maxH - 1) / (8 * frame_.maxH);
        frame_.mcusHigh = (frame_.height + 8 * frame_.maxV - 1) / (8 * frame_.maxV);
        for (Component &c : frame_.components) {
            const int samplesWide = (frame_.width * c.h + frame_.maxH - 1) / frame_.maxH;
            const int samplesHigh = (frame_.height * c.v + frame_.maxV - 1) / frame_.maxV;
            c.blocksWide = (samplesWide + 7) / 8;
            c.blocksHigh = (samplesHigh + 7) / 8;
            c.stride = frame_.mcusWide * c.h;
            c.dc.assign(size_t(c.stride) * size_t(frame_.mcusHigh * c.v), 0);
        }
        return true;
    }

    bool readHuffmanTables()
    {
        QByteArray s;
        if (!readSegment(s)) {
            return false;
        }
        int i = 0;
        // One segment may carry several tables, each with a byte for kind and slot, 16 counts and
        // then the symbols.
        while (i < s.size()) {
            if (i + 17 > s.size()) {
                return false;
            }
            const int kind = uchar(s[i]) >> 4;
            const int slot = uchar(s[i]) & 15;
            std::array<int, 17> counts {};
            int total = 0;
            for (int length = 1; length <= 16; ++length) {
                counts[size_t(length)] = uchar(s[i + length]);
                total += counts[size_t(length)];
            }
            i += 17;
            // Keeps the copy of the symbols inside the segment and the slot inside `dcTables_`.
            if (total > 256 || i + total > s.size() || slot > 3) {
                return false;
            }
            if (kind == 0) { // the AC tables are never needed
                std::vector<quint8> values(s.begin() + i, s.begin() + i + total);
                if (!dcTables_[size_t(slot)].build(counts, std::move(values))) {
                    return false;
                }
            }
            i += total;
        }
        return true;
    }

    bool readQuantTables()
    {
        QByteArray s;
        if (!readSegment(s)) {
            return false;
        }
        int i = 0;
        while (i < s.size()) {
            const int precision = uchar(s[i]) >> 4;
            const int slot = uchar(s[i]) & 15;
            // Values take two bytes each when the precision is not 0, and there are 64 of them.
            const int size = precision ? 128 : 64;
            if (slot > 3 || i + 1 + size > s.size()) {
                return false;
            }
            // The first value, in either order, is the DC step.
            quant_[size_t(slot)] = precision ? (uchar(s[i + 1]) << 8 | uchar(s[i + 2])) : uchar(s[i + 1]);
            i += 1 + size;
        }
        return true;
    }

    bool readRestartInterval()
    {
        QByteArray s;
        if (!readSegment(s) || s.size() < 2) {
            return false;
        }
        // The interval is counted in MCUs; 0 turns restarts off.
        restartInterval_ = uchar(s[0]) << 8 | uchar(s[1]);
        return true;
    }

    // Reads a DC scan, steps over an AC scan; the marker after it, or -2 when the file is no picture for us.
    int readScan()
    {
        QByteArray s;
        if (frame_.components.empty() || !readSegment(s) || s.size() < 1) {
            return -2;
        }
        const int count = uchar(s[0]);
        // One byte for the count, two for each component and three at the end: with three
        // components, `start` is at index 7 and the bit positions are at 9, so 10 bytes are
        // needed.
        if (count < 1 || count > 4 || s.size() < 4 + 2 * count) {
            return -2;
        }
        const int start = uchar(s[1 + 2 * count]);
        const int ah = uchar(s[3 + 2 * count]) >> 4;
        const int al = uchar(s[3 + 2 * count]) & 15;
        // A scan that does not start at coefficient 0 holds AC data only.
        if (start != 0) {
            return bytes_.skipToMarker();
        }
        std::vector<Component *> scanned;
        std::vector<const HuffmanTable *> tables;
        for (int i = 0; i < count; ++i) {
            const int id = uchar(s[1 + 2 * i]);
            auto c = std::find_if(
                frame_.components.begin(), frame_.components.end(), [id](const Component &k) { return k.id == id; });
            const HuffmanTable &table = dcTables_[size_t(uchar(s[2 + 2 * i]) >> 4 & 3)];
            // A refinement reads plain bits, so only a first scan needs its table. The limit on
            // `al` keeps the shifted coefficients within 32 bits: 32767 * 8192 still fits.
            if (c == frame_.components.end() || (ah == 0 && !table.defined) || al > 13) {
                return -2;
            }
            // `ah` is 0 in a first scan, and `low` is at least 0 once one has been read. Skipping
            // the scan keeps the means already there.
            if ((ah == 0) == (c->low >= 0)) {
                return bytes_.skipToMarker(); // a first scan repeated, or a refinement before the first
            }
            scanned.push_back(&*c);
            tables.push_back(&table);
        }
        // Done only after every component has passed the checks, so a skipped scan changes
        // nothing. Tables redefined later do not alter the step taken here.
        for (Component *c : scanned) {
            if (ah == 0) {
                c->quant = quant_[size_t(c->quantTable)];
            }
        }
        Bits bits(bytes_);
        decodeBlocks(bits, scanned, tables, ah != 0, al);
        // Set even if the scan broke off; blocks it did not reach keep their earlier values.
        for (Component *c : scanned) {
            c->low = al;
        }
        return bits.endOfScan();
    }

    void decodeBlocks(Bits &bits, const std::vector<Component *> &scanned,
        const std::vector<const HuffmanTable *> &tables, bool refining, int al)
    {
        // Each block is coded as the difference from the one before it in the same component,
        // starting from 0 in every scan.
        std::array<int, 4> predictions {};
        bool corrupt = false;
        const auto block = [&](size_t n, qint32 &dc) {
            // A refinement has one bit a block, put in at position `al`: 12 with a 1 at position 1
            // becomes 14. It works for negative values too, -4 becoming -2.
            if (refining) {
                if (bits.get(1)) {
                    dc |= qint32(1) << al;
                }
                return;
            }
            const int size = bits.decode(*tables[n]);
            if (size < 0 || size > 15) {
                corrupt = true; // the rest of the scan stays as it is, as libjpeg leaves it
                return;
            }
            int difference = 0;
            if (size) {
                difference = bits.get(size);
                // A leading 0 bit means a negative difference. With size 3, the bits 101 are 5,
                // but 010 is 2, below 4, and becomes 2 + 1 - 8 = -5.
                if (difference < (1 << (size - 1))) {
                    difference += 1 - (1 << size);
                }
            }
            // Held to what 16 bits carry, so that a damaged file cannot run the sum over.
            predictions[n] = qBound(-32767, predictions[n] + difference, 32767);
            // Multiplied, since the prediction may be negative.
            dc = predictions[n] * (1 << al);
        };
        // A scan of one component goes block by block over the component's own blocks, without
        // those that pad the last MCUs.
        const bool single = scanned.size() == 1;
        const int mcusWide = single ? scanned[0]->blocksWide : frame_.mcusWide;
        const int mcusHigh = single ? scanned[0]->blocksHigh : frame_.mcusHigh;
        qint64 mcu = 0;
        for (int my = 0; my < mcusHigh && !corrupt; ++my) {
            for (int mx = 0; mx < mcusWide && !corrupt; ++mx, ++mcu) {
                // With an interval of 4 this happens before MCUs 4, 8 and so on, not before the
                // first. The predictions must start again from 0 together with the bits.
                if (restartInterval_ && mcu > 0 && mcu % restartInterval_ == 0) {
                    bits.restart();
                    predictions.fill(0);
                }
                if (single) {
                    Component &c = *scanned[0];
                    block(0, c.dc[size_t(my) * size_t(c.stride) + size_t(mx)]);
                    continue;
                }
                for (size_t n = 0; n < scanned.size() && !corrupt; ++n) {
                    Component &c = *scanned[n];
                    // An MCU holds v rows of h blocks of each component. With h and v of 2, the
                    // MCU at mx 3 and my 1 fills columns 6 and 7 of rows 2 and 3.
                    for (int y = 0; y < c.v; ++y) {
                        for (int x = 0; x < c.h; ++x) {
                            block(n, c.dc[size_t(my * c.v + y) * size_t(c.stride) + size_t(mx * c.h + x)]);
                        }
                    }
                }
            }
        }
    }

    bool allStarted() const
    {
        return !frame_.components.empty()
            && std::all_of(frame_.components.begin(), frame_.components.end(), [](const Component &c) { return c.low >= 0; });
    }

    bool allExact() const
    {
        return !frame_.components.empty()
            && std::all_of(frame_.components.begin(), frame_.components.end(), [](const Component &c) { return c.low == 0; });
    }

    // The means of one component as 8-bit samples; bits not read yet count as half their step.
    std::vector<uchar> samples(const Component &c, bool early) const
    {
        // For an early picture with the lowest two bits missing, 2 is added, the middle of what
        // they could hold.
        const qint32 missing = early && c.low > 0 ? qint32(1) << (c.low - 1) : 0;
        std::vector<uchar> out(size_t(c.blocksWide) * size_t(c.blocksHigh));
        for (int y = 0; y < c.blocksHigh; ++y) {
            const qint32 *row = c.dc.data() + size_t(y) * size_t(c.stride);
            uchar *target = out.data() + size_t(y) * size_t(c.blocksWide);
            for (int x = 0; x < c.blocksWide; ++x) {
                // The DC coefficient is eight times the mean, so the shift divides by 8, with 4
                // added for rounding, and 128 moves the signed range to 0 to 255. A coefficient of
                // 40 with a step of 16 gives 80, and so a sample of 208.
                const qint64 value = ((qint64(row[x]) + missing) * c.quant + 4) >> 3;
                target[x] = uchar(qBound(qint64(0), value + 128, qint64(255)));
            }
        }
        return out;
    }

    // Where each sample of the picture's eighth falls between two samples of a component `factor` times
    // coarser, and its weight on the second, in 1/256: between neighbours, as libjpeg's smooth upsampling.
    static void positions(int outputs, int inputs, int factor, std::vector<int> &first, std::vector<int> &second,
        std::vector<int> &weight)
    {
        first.resize(size_t(outputs));
        second.resize(size_t(outputs));
        weight.resize(size_t(outputs));
        for (int i = 0; i < outputs; ++i) {
            // The centre of output sample i in input samples, in 1/256.
            const int centre = qMax(0, ((2 * i + 1) * 256 / factor - 256) / 2);
            // With a factor of 2, outputs 0 to 3 have centres 0, 64, 192 and 320: the last lies
            // between inputs 1 and 2 with a weight of 64. At the far edge both inputs are the last
            // one, so the weight no longer matters.
            const int low = qMin(centre >> 8, inputs - 1);
            first[size_t(i)] = low;
            second[size_t(i)] = qMin(low + 1, inputs - 1);
            weight[size_t(i)] = centre & 255;
        }
    }

    QImage picture(bool early) const
    {
        // Rounded up, so that a partly filled last block still gives a pixel.
        const int wide = (frame_.width + 7) / 8;
        const int high = (frame_.height + 7) / 8;
        QImage image(wide, high, QImage::Format_RGB32);
        if (image.isNull()) {
            return image;
        }
        const size_t count = frame_.components.size();
        std::vector<std::vector<uchar>> planes;
        std::vector<std::vector<int>> left(count), right(count), weight(count), top(count), bottom(count),
            vweight(count);
        for (size_t n = 0; n < count; ++n) {
            const Component &c = frame_.components[n];
            planes.push_back(samples(c, early));
            positions(wide, c.blocksWide, frame_.maxH / c.h, left[n], right[n], weight[n]);
            positions(high, c.blocksHigh, frame_.maxV / c.v, top[n], bottom[n], vweight[n]);
        }
        // One output line for each component, used again for every line of the picture.
        std::vector<std::vector<int>> rows(count, std::vector<int>(size_t(wide)));
        std::vector<int> between;
        for (int y = 0; y < high; ++y) {
            for (size_t n = 0; n < count; ++n) {
                const Component &c = frame_.components[n];
                const uchar *upper = planes[n].data() + size_t(top[n][size_t(y)]) * size_t(c.blocksWide);
                const uchar *lower = planes[n].data() + size_t(bottom[n][size_t(y)]) * size_t(c.blocksWide);
                const int wv = vweight[n][size_t(y)];
                between.resize(size_t(c.blocksWide));
                for (int x = 0; x < c.blocksWide; ++x) {
                    // Blended between two block rows first, at the component's own width; the
                    // result is 256 times the sample.
                    between[size_t(x)] = upper[x] * (256 - wv) + lower[x] * wv;
                }
                int *row = rows[n].data();
                for (int x = 0; x < wide; ++x) {
                    const int wh = weight[n][size_t(x)];
                    // The blend across brings another factor of 256, hence the shift by 16, with
                    // half of 65536 added for rounding.
                    row[x] = (between[size_t(left[n][size_t(x)])] * (256 - wh) + between[size_t(right[n][size_t(x)])] * wh
                                 + (1 << 15))
                        >> 16;
                }
            }
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            if (count == 1) {
                for (int x = 0; x < wide; ++x) {
                    line[x] = qRgb(rows[0][size_t(x)], rows[0][size_t(x)], rows[0][size_t(x)]);
                }
                continue;
            }
            // The usual JPEG conversion from YCbCr in 1/65536, where 91881 stands for 1.402. The
            // components are taken in the frame's order, whatever their ids. A `cr` of 100 adds
            // 140 to red.
            for (int x = 0; x < wide; ++x) {
                const int luma = rows[0][size_t(x)];
                const int cb = rows[1][size_t(x)] - 128;
                const int cr = rows[2][size_t(x)] - 128;
                const int r = luma + ((91881 * cr + 32768) >> 16);
                const int g = luma + ((-22554 * cb - 46802 * cr + 32768) >> 16);
                const int b = luma + ((116130 * cb + 32768) >> 16);
                // Strong colours can leave the range of a byte, and qRgb() would keep only the low
                // bits.
                line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
            }
        }
        return image;
    }

    Bytes bytes_;
    Frame frame_;
    std::array<HuffmanTable, 4> dcTables_;
    std::array<int, 4> quant_ {};
    // Stays 0, meaning no restarts, until a segment sets it.
    int restartInterval_ = 0;
};

} // namespace

QImage readDcPicture(QIODevice &file, const std::function<bool(QImage)> &firstScans)
{
    // A reader serves one picture, since its tables, frame and position in the file all carry over
    // from marker to marker.
    return DcReader(file).read(firstScans);
}
