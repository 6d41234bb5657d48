// Dropped files come from anywhere: damaged, truncated, random and deliberately hostile variants of the sample
// messages must each end cleanly, with a result no larger than the input can explain.
#include "features/CompressedRtf.h"
#include "features/ExternalTaskLoader.h"
#include "features/MailSamples.h"
#include "features/OulookMessage.h"
#include "kit/CompoundFileCheck.h"
#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <random>

using namespace mail_test;

namespace {

class Fuzzer {
public:
    explicit Fuzzer(uint32_t seed) : m_random(seed) {}

    size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(m_random) : 0; }
    std::string RandomBytes(size_t n)
    {
        std::string s(n, '\0');
        for (char& c : s)
            c = static_cast<char>(Below(256));
        return s;
    }
    std::string Flip(std::string s, size_t count)
    {
        for (size_t i = 0; i < count && !s.empty(); ++i)
            s[Below(s.size())] = static_cast<char>(Below(256));
        return s;
    }
    // Writes words that matter to a compound file's tables (chain ends, free marks, self references, huge
    // counts) at 4-byte aligned places, mostly in the header and the first sectors where the tables live.
    std::string PoisonWords(std::string s, size_t count)
    {
        static const uint32_t kValues[] = {0, 1, 2, 3, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFA, 0x7FFFFFFF,
                                           0x80000000, 4096, 0x10000};
        for (size_t i = 0; i < count && s.size() >= 8; ++i) {
            size_t limit = Below(3) == 0 ? s.size() : std::min<size_t>(s.size(), 4096);
            size_t at = Below(limit / 4) * 4;
            uint32_t v = Below(4) == 0 ? static_cast<uint32_t>(at / 512) : kValues[Below(sizeof(kValues) / 4)];
            if (at + 4 <= s.size())
                memcpy(&s[at], &v, 4);
        }
        return s;
    }

private:
    std::mt19937 m_random;
};

struct Outcome {
    size_t cases = 0;
    size_t tasks = 0;
};

void Check(const std::wstring& name, const std::string& bytes, Outcome& outcome)
{
    VirtualFile file;
    file.fileName = name;
    file.content.assign(bytes.begin(), bytes.end());
    SimpleTask task;
    int result = ExternalTaskLoader::LoadItem(file, task);
    ASSERT_TRUE(result == 0 || result == 1) << "case " << outcome.cases;
    // Decoding and line-end cleaning at most double what the file holds.
    ASSERT_LE(task.name.size(), 2 * bytes.size() + 2) << "case " << outcome.cases;
    ASSERT_LE(task.description.size(), 2 * bytes.size() + 2) << "case " << outcome.cases;
    outcome.tasks += static_cast<size_t>(result);
    ++outcome.cases;
}

std::string Repeat(const std::string& s, size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

TEST(MailHostile, DamagedAndHostileMessagesEndCleanly)
{
    auto start = std::chrono::steady_clock::now();
    Fuzzer fuzz(20240917);
    Outcome outcome;
    for (const std::wstring& sample : SampleNames()) {
        for (const wchar_t* extension : {L".msg", L".eml"}) {
            std::wstring name = sample + extension;
            std::string bytes = SampleBytes(name);
            ASSERT_FALSE(bytes.empty());
            bool msg = std::wstring(extension) == L".msg";
            // Truncated at every 1/64 of the file, and at random places.
            for (size_t k = 0; k < 64; ++k)
                ASSERT_NO_FATAL_FAILURE(Check(name, bytes.substr(0, bytes.size() * k / 64), outcome));
            for (size_t k = 0; k < 40; ++k)
                ASSERT_NO_FATAL_FAILURE(Check(name, bytes.substr(0, fuzz.Below(bytes.size())), outcome));
            // Random bytes changed: few, or many.
            for (size_t k = 0; k < 120; ++k)
                ASSERT_NO_FATAL_FAILURE(Check(name, fuzz.Flip(bytes, 1 + fuzz.Below(k < 80 ? 4 : 200)), outcome));
            if (msg) {
                // The tables of the compound file poisoned.
                for (size_t k = 0; k < 150; ++k)
                    ASSERT_NO_FATAL_FAILURE(Check(name, fuzz.PoisonWords(bytes, 1 + fuzz.Below(6)), outcome));
            } else {
                // Random text spliced into the message, and lines cut out of it.
                for (size_t k = 0; k < 60; ++k) {
                    std::string s = bytes;
                    size_t at = fuzz.Below(s.size());
                    s.insert(at, k % 2 ? fuzz.RandomBytes(fuzz.Below(64)) : std::string("\r\n--"));
                    size_t cut = fuzz.Below(s.size());
                    s.erase(cut, fuzz.Below(200));
                    ASSERT_NO_FATAL_FAILURE(Check(name, s, outcome));
                }
            }
        }
    }
    // Noise, and noise behind a compound file's signature.
    for (size_t k = 0; k < 200; ++k) {
        std::string noise = fuzz.RandomBytes(fuzz.Below(4096));
        ASSERT_NO_FATAL_FAILURE(Check(L"noise.eml", noise, outcome));
        ASSERT_NO_FATAL_FAILURE(Check(L"noise.msg", noise, outcome));
        std::string signed_ = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + noise;
        ASSERT_NO_FATAL_FAILURE(Check(L"noise.msg", signed_, outcome));
    }

    // Built to hurt: deep nesting, many parts, long and odd boundaries, long header fields.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "x\r\n\r\n--b" + std::to_string(i) + "x" +
                "\r\n";
    deep += "Content-Type: text/plain\r\n\r\ninnermost\r\n";
    std::string many = "Subject: many\r\nContent-Type: multipart/mixed; boundary=x\r\n\r\n" +
                       Repeat("--x\r\nContent-Type: text/plain\r\n\r\npart\r\n", 20000) + "--x--\r\n";
    std::string longBoundary = "Content-Type: multipart/mixed; boundary=\"" + std::string(100000, 'b') + "\"\r\n\r\n--" +
                               std::string(100000, 'b') + "\r\n\r\nbody\r\n";
    std::string emptyBoundary = "Content-Type: multipart/mixed; boundary=\"\"\r\n\r\n--\r\n\r\nbody\r\n--\r\n";
    std::string words = "Subject: " + Repeat("=?utf-8?B?", 200000) + "\r\n\r\nbody";
    std::string qWords = "Subject: " + Repeat("=?x?Q?", 100000) + "?=\r\n\r\n";
    std::string folded = "Subject: a\r\n" + Repeat(" b\r\n", 200000) + "\r\nbody";
    std::string fields = Repeat("X-A: b\r\n", 100000) + "Subject: late\r\n\r\nbody";
    std::string base64 = "Content-Transfer-Encoding: base64\r\n\r\n" + Repeat("!@#$%^&*()", 100000);
    std::string qp = "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + Repeat("=\r\n=ZZ=4", 100000);
    std::string utf16 = "Content-Type: text/plain; charset=utf-16\r\n\r\n" + fuzz.RandomBytes(10001);
    for (const std::string* s : {&deep, &many, &longBoundary, &emptyBoundary, &words, &qWords, &folded, &fields,
                                 &base64, &qp, &utf16})
        ASSERT_NO_FATAL_FAILURE(Check(L"built.eml", *s, outcome));

    // Compressed RTF with a lying raw size, references everywhere, and truncated data.
    for (size_t k = 0; k < 300; ++k) {
        std::string body = fuzz.RandomBytes(fuzz.Below(2048));
        uint32_t header[4] = {static_cast<uint32_t>(body.size() + 12),
                              k % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(fuzz.Below(1 << 20)),
                              k % 2 ? CompressedRtf::kTypeCompressed : CompressedRtf::kTypeUncompressed, 0};
        std::string data(reinterpret_cast<const char*>(header), 16);
        data += body;
        std::string rtf = CompressedRtf::Decompress(data);
        ASSERT_LE(rtf.size(), 8 * data.size() + 16);
        CompressedRtf::ReadRtfBody(data);
        ++outcome.cases;
    }

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu hostile cases, %zu gave a task, %.2f s\n", outcome.cases, outcome.tasks, seconds);
    EXPECT_GE(outcome.cases, 3000u);
    EXPECT_GT(outcome.tasks, 0u);
}

TEST(MailHostile, HostileDropsEndCleanly)
{
    Fuzzer fuzz(7);
    std::string msg = SampleBytes(L"plain_jpeg_attached.msg");
    for (size_t k = 0; k < 50; ++k) {
        std::vector<OfferedFile> files;
        for (size_t i = 0; i < 4; ++i) {
            Medium medium = static_cast<Medium>(fuzz.Below(4));
            std::string bytes = fuzz.Flip(msg.substr(0, fuzz.Below(msg.size() + 1)), fuzz.Below(8));
            // A storage medium needs a compound file the test can open; damaged ones go as streams.
            if (medium == Medium::Storage && !CompoundFileCheck::IsSound(bytes.data(), bytes.size()))
                medium = Medium::Stream;
            files.push_back({std::wstring(fuzz.Below(259), L'n') + (i % 2 ? L".msg" : L".eml"), bytes, medium});
        }
        TestDataObject data(files);
        data.claimedCount = static_cast<int>(fuzz.Below(3) == 0 ? 0x7FFFFFFF : fuzz.Below(6));
        std::vector<SimpleTask> tasks;
        EXPECT_EQ(1, ExternalTaskLoader::LoadAll(&data, tasks));
        EXPECT_LE(tasks.size(), 4u);
    }
}
