// Choosing the records of the smallest patch: which changed bytes share a data record, which
// unchanged bytes a record bridges, and which stretches of one value become run-length records.
#pragma once

#include "engine/ips/ips_format.h"

#include <cstdint>
#include <memory>
#include <span>

// Where the layout sends each record it has settled, in rising order of offset; records never
// overlap.
class RecordSink {
public:
    // A data record at offset: the bytes of first followed by those of second.
    virtual void DataRecord(std::int64_t offset, std::span<const unsigned char> first,
                            std::span<const unsigned char> second) = 0;
    // A run-length record: length times value from offset on.
    virtual void RunRecord(std::int64_t offset, std::int64_t length, unsigned char value) = 0;

protected:
    ~RecordSink() = default;
};

// The rules a layout keeps. Tests shrink them so that small inputs meet every one of them.
struct LayoutLimits {
    std::int64_t longestRecord = ips::kMaxRecordData; // bytes one record writes at most
    std::int64_t forbiddenStart = ips::kEofOffset;    // an offset field spelling "EOF" ends some readers' loop
    std::int64_t window = std::int64_t{1} << 20; // bytes held for records not settled yet; a power of two
    std::int32_t nodes = 1 << 14;            // undecided record choices held at most
    std::int64_t aside = 256 * 1024;         // bytes of undecided data records held beyond the window
};

// A streaming shortest path over the bytes of the current file. A data record costs 5 bytes
// plus its data, bridged unchanged bytes included; a run-length record costs 8. Every changed
// byte is covered by exactly one record; records start anywhere but at forbiddenStart.
//
// The search keeps, at each position, the cheapest way to have covered everything before it and
// the few open records not beaten by a cheaper, shorter one (at most 5 data and 8 run-length),
// each tied to the choices that led to it. Choices all open records agree on are settled and sent
// to the sink at once, so memory stays fixed. Run-length records need no bytes held, and the
// bytes of chosen data records that the ring lets go move to a side store. The result is the
// exact minimum unless the undecided data records' bytes outgrow `window` and `aside`, or the
// choices `nodes`; the search then closes every open record at that position (a forced cut),
// which costs at most 8 bytes over the minimum per cut: the minimum's one record across the
// cut, split there, costs that much more.
//
// Layouts in which a later record writes over part of an earlier one are not searched. They
// beat this one only through a run-length record whose bytes hold a changed byte and four equal
// bytes in a row: with nothing on top of it a run pays only over four bytes of its value, with
// data records on top only over more, and without runs overlapping data records never gain.
class CompactLayout {
public:
    explicit CompactLayout(RecordSink& sink, const LayoutLimits& limits = {});
    CompactLayout(const CompactLayout&) = delete;
    CompactLayout& operator=(const CompactLayout&) = delete;
    ~CompactLayout() = default;

    // False when the layout could not obtain its memory; it must not be fed then.
    bool HasMemory() const { return ring_ && nodes_ && aside_; }

    // The next count bytes of the current file, and the original's bytes at the same offsets, of
    // which only the first originalCount exist: bytes from there on count as changed.
    void Feed(const unsigned char* current, std::int64_t count, const unsigned char* original,
              std::int64_t originalCount);

    // The current file has ended: the remaining records go to the sink.
    void Finish();

    // The bytes the records take in the patch: final once Finish has run.
    std::int64_t RecordBytes() const { return fCost_; }
    std::int64_t ForcedCuts() const { return forcedCuts_; }

private:
    struct Node {
        std::int64_t start = 0; // the record that led here: [start, end), written
        std::int64_t end = 0;
        int value = -1;         // -1 for a data record, else the run-length record's byte
        std::int32_t parent = -1;
        std::int32_t children = 0;
        std::int32_t childXor = 0; // with one child left, its index
        std::int32_t refs = 0;     // open records and the free state that start here
        std::int32_t aside = -1;   // a data record's bytes: where they are in the side store, or -1 in the ring
    };

    // An open record: it covers the bytes from start to the position. Its cost at the position
    // is key + position for a data record (one byte more with each byte) and key for a
    // run-length record (nothing more while the value repeats).
    struct Open {
        std::int64_t key;
        std::int64_t start;
        std::int32_t node;
    };

    // The open records of one kind, oldest first, each strictly cheaper than every younger one:
    // a younger record at most as costly is as good for every future and has more room left.
    class OpenList {
    public:
        bool Empty() const { return head_ == tail_; }
        std::uint32_t Size() const { return tail_ - head_; }
        const Open& Oldest() const { return items_[head_ & kMask]; }
        const Open& Youngest() const { return items_[(tail_ - 1) & kMask]; }
        Open PopOldest() { return items_[head_++ & kMask]; }
        Open PopYoungest() { return items_[--tail_ & kMask]; }
        void Push(const Open& open) { items_[tail_++ & kMask] = open; }

    private:
        // Costs within one list stay within 8 of the free state's, one apart at least.
        static constexpr std::uint32_t kMask = 15;
        Open items_[kMask + 1];
        std::uint32_t head_ = 0;
        std::uint32_t tail_ = 0;
    };


    void Step(std::int64_t at, unsigned char value, bool changed, int next, bool nextUnchanged);
    std::int64_t CarryData(const unsigned char* current, std::int64_t count, const unsigned char* original,
                           std::int64_t originalCount, std::int64_t i);
    std::int64_t CarryRun(const unsigned char* current, std::int64_t count, const unsigned char* original,
                          std::int64_t originalCount, std::int64_t i);
    std::int64_t LoneStretches(const unsigned char* current, std::int64_t count, const unsigned char* original,
                               std::int64_t originalCount, std::int64_t first);
    std::int64_t LoneStretch(const unsigned char* current, std::int64_t count, const unsigned char* original,
                             std::int64_t originalCount, std::int64_t first);
    void Keep(const unsigned char* bytes, std::int64_t offset, std::int64_t count);
    std::int64_t EarliestHeldByte(std::int64_t at) const;
    void PutAside(std::int64_t before);
    void ForceCut(std::int64_t at);
    void Settle(std::int64_t at);
    void MaterializeFree();
    void SetFree(std::int64_t cost, std::int64_t start, std::int64_t end, int value, std::int32_t parent);
    void Clear(OpenList& list);
    std::int32_t NewNode(std::int64_t start, std::int64_t end, int value, std::int32_t parent);
    void Release(std::int32_t node);
    void Commit();
    void Emit(const Node& node);

    RecordSink& sink_;
    LayoutLimits limits_;
    std::unique_ptr<unsigned char[]> ring_; // the current file's bytes, at offset & (window - 1)
    std::unique_ptr<Node[]> nodes_;
    // The bytes of chosen data records that the ring had to let go while the choice between
    // them and others stayed open.
    std::unique_ptr<unsigned char[]> aside_;
    std::int64_t asideUsed_ = 0;
    std::int32_t freeNode_ = -1;
    std::int32_t usedNodes_ = 0;
    std::int32_t root_ = -1;    // the last settled choice; everything open descends from it
    std::int64_t keepFrom_ = 0; // the first byte that an unsettled record may still hold

    // The free state: the cheapest way to have covered every changed byte before the position.
    // It descends from fNode_, followed by the record it closed last when that record is
    // pending, not yet a node of its own.
    std::int64_t fCost_ = 0;
    std::int32_t fNode_ = -1;
    bool fPending_ = false;
    std::int64_t pendingStart_ = 0;
    std::int64_t pendingEnd_ = 0;
    int pendingValue_ = -1;

    OpenList data_;
    OpenList runs_;             // all of the value lastValue_
    int lastValue_ = -1;        // the byte before the position, when it was looked at
    std::int64_t position_ = 0; // offset of the next byte fed
    bool lastSkipped_ = false;  // the byte before the position was passed over, unlooked at
    unsigned char skippedValue_ = 0;
    std::int64_t forcedCuts_ = 0;
};
