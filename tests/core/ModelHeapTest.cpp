/*
 * Exercises ModelHeap's raw allocate and release pair and the model types that draw on it. The
 * first test fills many blocks of mixed sizes, checks 8-byte alignment and that no block overwrote
 * another, then releases them with their sizes and expects a new 48-byte request to reuse one of
 * the freed 48-byte blocks. The second builds and tears down case-study exams and blocks through
 * their owners over three rounds, including taking items out and putting them back.
 */
#include <ModelHeap.h>
#include <OXAExams.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

TEST(ModelHeap, ObjectsAreAlignedApartAndReusedOnceFreed)
{
    std::vector<std::pair<void *, std::size_t>> blocks;
    for (std::size_t size : {1, 8, 40, 48, 200, 256, 257, 4096}) {
        for (int i = 0; i < 1000; ++i) {
            void *memory = ModelHeap::allocate(size);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 8, 0u);
            // Each block is filled with the low byte of its size, so a block of another size
            // writing over it would show up as a wrong first or last byte; for example size 257
            // writes 0x01 and size 256 writes 0x00.
            std::memset(memory, int(size & 0xFF), size);
            blocks.emplace_back(memory, size);
        }
    }
    // Every object still holds what was written to it: none overlaps another.
    for (const auto &[memory, size] : blocks) {
        const auto *bytes = static_cast<const unsigned char *>(memory);
        ASSERT_EQ(bytes[0], size & 0xFF);
        ASSERT_EQ(bytes[size - 1], size & 0xFF);
    }
    std::set<void *> freed;
    for (const auto &[memory, size] : blocks) {
        if (size == 48)
            freed.insert(memory);
        // Each block is released with the same size it was allocated with, and the set records
        // every 48-byte address for the reuse check below.
        ModelHeap::release(memory, size);
    }
    void *again = ModelHeap::allocate(48);
    EXPECT_TRUE(freed.count(again) == 1);
    ModelHeap::release(again, 48);
    // The test expects releasing a null pointer not to fail.
    ModelHeap::release(nullptr, 48);
}

// Exams and question sets come from the heap and are freed through their base class with
// their own size; lists emptied by taking their items work again.
TEST(ModelHeap, ExamsAndBlocksLiveAndDieThroughTheirOwners)
{
    TExamCollection exams;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) {
            auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
            // Even i adds a block of kind 0 and odd i one of kind 1, so both block classes are
            // created and destroyed through the exam.
            exam->AddBlock(GetQuestionBlockClass(i % 2).Create(quint8(i % 2)));
        }
        auto *first = static_cast<TCaseStudyExam *>(exams.GetExam(0));
        std::unique_ptr<TQuestionSet> block = first->TakeBlock(0);
        EXPECT_EQ(first->BlockCount(), 0);
        block->AddQuestion(GetQuestionClass(0).Create(0));
        std::unique_ptr<TQuestion> question = block->TakeQuestion(0);
        EXPECT_EQ(block->Count(), 0);
        block->AddQuestion(std::move(question));
        EXPECT_EQ(first->AddBlock(std::move(block))->Count(), 1);
        EXPECT_EQ(first->BlockCount(), 1);
        // Taking an exam out hands its ownership to the unique_ptr, so it is destroyed at the end
        // of the round rather than by Clear.
        std::unique_ptr<TExam> taken = exams.TakeExam(1);
        EXPECT_EQ(exams.Count(), 99);
        exams.Clear();
    }
}
