#include "features/ExternalTaskLoader.h"
#include "features/MailSamples.h"
#include "kit/MimeMessage.h"
#include <gtest/gtest.h>

using namespace mail_test;

namespace {

VirtualFile MakeFile(const std::wstring& name, const std::string& bytes)
{
    VirtualFile file;
    file.fileName = name;
    file.content.assign(bytes.begin(), bytes.end());
    return file;
}

struct Expected {
    const wchar_t* sample;
    const wchar_t* name;
    const wchar_t* body; // the plain body, as the task shows it
};

const Expected kExpected[] = {
    {L"charset", L"PST Export - Embedded Email Test", L"This email contains an email\u2026 Email-ception!!!\r\n\r\n"},
    {L"plain_jpeg_attached", L"test", L"test\r\n"},
    {L"plain_uc_unsent", L"Test for MSGConvert -- plain text", L"This is a test\r\nThe body is in plain text"},
    {L"plain_unsent", L"Test for MSGConvert -- plain text", L"This is a test\r\nThe body is in plain text"},
};

// The text/plain part of an .eml, with CR LF line ends.
std::wstring PlainPartOf(const std::string& eml)
{
    MimeMessage message;
    EXPECT_TRUE(message.Load(eml.data(), eml.size()));
    std::wstring text;
    for (const MimePart* part : message.GetBodyParts())
        if (part->MediaType() == "text" && part->SubType() == "plain")
            text = part->Text();
    std::wstring crlf;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            crlf += L'\r';
        crlf += text[i];
    }
    return crlf;
}

} // namespace

TEST(ExternalTaskLoader, EveryOutlookSampleGivesTheSubjectAndPlainBodyOfItsMimeTwin)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.sample);
        std::string msg = SampleBytes(std::wstring(e.sample) + L".msg");
        std::string eml = SampleBytes(std::wstring(e.sample) + L".eml");
        ASSERT_FALSE(msg.empty());
        ASSERT_FALSE(eml.empty());

        SimpleTask task;
        ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(std::wstring(e.sample) + L".msg", msg), task));
        EXPECT_EQ(e.name, task.name);
        EXPECT_EQ(e.body, task.description);

        MimeMessage twin;
        ASSERT_TRUE(twin.Load(eml.data(), eml.size()));
        EXPECT_EQ(twin.GetSubject(), task.name);
        EXPECT_EQ(PlainPartOf(eml), task.description);
    }
}

TEST(ExternalTaskLoader, EveryMimeSampleGivesItsSubjectAndLastTextPart)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.sample);
        SimpleTask task;
        ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(std::wstring(e.sample) + L".eml",
                                                           SampleBytes(std::wstring(e.sample) + L".eml")),
                                                  task));
        EXPECT_EQ(e.name, task.name);
        if (std::wstring(e.sample) == L"charset") {
            // Plain and HTML alternatives: the HTML part comes last, and its CP1252 text is decoded as such.
            EXPECT_EQ(0u, task.description.find(L"<html"));
            EXPECT_NE(std::wstring::npos, task.description.find(L"Email-ception!!!<o:p>"));
            EXPECT_NE(std::wstring::npos, task.description.find(L"\r\n/* Font Definitions */\r\n"));
        } else {
            EXPECT_EQ(e.body, task.description);
        }
    }
}

TEST(ExternalTaskLoader, ChoosesTheReaderByExtensionIgnoringCase)
{
    std::string msg = SampleBytes(L"plain_unsent.msg");
    std::string eml = SampleBytes(L"plain_unsent.eml");
    struct Case {
        const wchar_t* name;
        const std::string* bytes;
        int result;
    } cases[] = {
        {L"Mail.MSG", &msg, 1},      {L"folder\\mail.Msg", &msg, 1}, {L"mail.EML", &eml, 1},
        {L"mail.txt", &eml, 0},      {L"mail", &msg, 0},            {L"mail.msg.txt", &msg, 0},
        {L"mail.eml.msg", &msg, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimpleTask task(L"untouched", L"untouched");
        EXPECT_EQ(c.result, ExternalTaskLoader::LoadItem(MakeFile(c.name, *c.bytes), task));
        if (c.result)
            EXPECT_EQ(L"Test for MSGConvert -- plain text", task.name);
        else
            EXPECT_EQ(L"untouched", task.name);
    }
}

TEST(ExternalTaskLoader, ALongFileNameIsReadSafely)
{
    // The descriptor's name field holds up to 259 characters; longer parts than the C library's path limits.
    std::wstring name(250, L'x');
    SimpleTask task;
    EXPECT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(name + L".msg", SampleBytes(L"plain_unsent.msg")), task));
    EXPECT_EQ(0, ExternalTaskLoader::LoadItem(MakeFile(std::wstring(259, L'y'), "data"), task));
    EXPECT_EQ(0, ExternalTaskLoader::LoadItem(MakeFile(std::wstring(200, L'.') + L"\\" + std::wstring(58, L'z'), "d"),
                                              task));
}

TEST(ExternalTaskLoader, FilesThatAreNotMessages)
{
    SimpleTask task;
    // A .msg that is no compound file still becomes a task, an empty one.
    EXPECT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"junk.msg", "this is not a compound file"), task));
    EXPECT_EQ(L"", task.name);
    EXPECT_EQ(L"", task.description);
    EXPECT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"empty.msg", ""), task));
    // An .eml without a single header field is not a message.
    SimpleTask none(L"kept", L"kept");
    EXPECT_EQ(0, ExternalTaskLoader::LoadItem(MakeFile(L"junk.eml", "just some words\nand more\n"), none));
    EXPECT_EQ(0, ExternalTaskLoader::LoadItem(MakeFile(L"empty.eml", ""), none));
    EXPECT_EQ(L"kept", none.name);
}

TEST(ExternalTaskLoader, TaskTextsAreCleanedForTheDocument)
{
    std::string eml = "Subject: =?utf-8?Q?Caf=C3=A9?= \t plans\r\n"
                      "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                      "line 1\nline 2\rline 3\r\nnul\x01\x02 bell\x07 end\t!";
    SimpleTask task;
    ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"a.eml", eml), task));
    EXPECT_EQ(L"Caf\u00e9   plans", task.name); // the tab became a blank
    EXPECT_EQ(L"line 1\r\nline 2\r\nline 3\r\nnul bell end\t!", task.description);

    std::string folded = "Subject: first line\r\n second line\r\n\r\nbody";
    ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"b.eml", folded), task));
    EXPECT_EQ(L"first line second line", task.name);
}

TEST(ExternalTaskLoader, CanLoadOnlyDropsThatOfferVirtualFiles)
{
    EXPECT_EQ(0, ExternalTaskLoader::CanLoad(nullptr));
    TestDataObject none({});
    none.offerDescriptor = false;
    EXPECT_EQ(0, ExternalTaskLoader::CanLoad(&none));
    TestDataObject some({{L"a.msg", "x", Medium::Stream}});
    EXPECT_EQ(1, ExternalTaskLoader::CanLoad(&some));
    EXPECT_EQ(0, some.contentRequests);
}

TEST(ExternalTaskLoader, DropOfferingStreamsAndStoragesGivesOneTaskPerMessage)
{
    std::vector<OfferedFile> files;
    // Storages for the Outlook messages, as a mail client delivers them, streams for the MIME files.
    for (const std::wstring& sample : SampleNames()) {
        files.push_back({sample + L".msg", SampleBytes(sample + L".msg"), Medium::Storage});
        files.push_back({sample + L".eml", SampleBytes(sample + L".eml"), Medium::Stream});
    }
    files.push_back({L"notes.txt", "not mail", Medium::Stream});
    files.push_back({L"streamed.MSG", SampleBytes(L"plain_uc_unsent.msg"), Medium::Stream});
    files.push_back({L"global.eml", SampleBytes(L"plain_jpeg_attached.eml"), Medium::Global});
    TestDataObject data(files);

    std::vector<SimpleTask> tasks;
    ASSERT_EQ(1, ExternalTaskLoader::LoadAll(&data, tasks));
    ASSERT_EQ(10u, tasks.size());
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kExpected[i].name, tasks[2 * i].name);
        EXPECT_EQ(kExpected[i].body, tasks[2 * i].description);
        EXPECT_EQ(kExpected[i].name, tasks[2 * i + 1].name);
    }
    EXPECT_EQ(L"Test for MSGConvert -- plain text", tasks[8].name);
    EXPECT_EQ(L"This is a test\r\nThe body is in plain text", tasks[8].description);
    EXPECT_EQ(L"test", tasks[9].name);
    EXPECT_EQ(L"test\r\n", tasks[9].description);
    // Each file is asked for once, by index, in either medium.
    EXPECT_EQ(11, data.contentRequests);
    for (DWORD tymed : data.requestedTymeds)
        EXPECT_EQ(static_cast<DWORD>(TYMED_ISTREAM | TYMED_ISTORAGE),
                  tymed & static_cast<DWORD>(TYMED_ISTREAM | TYMED_ISTORAGE));
}

TEST(ExternalTaskLoader, FilesWithoutContentAreLeftOutAndTheRestStillCome)
{
    TestDataObject data({{L"a.eml", SampleBytes(L"plain_unsent.eml"), Medium::Stream},
                         {L"b.msg", "", Medium::Refuse},
                         {L"c.msg", SampleBytes(L"plain_jpeg_attached.msg"), Medium::Storage}});
    std::vector<SimpleTask> tasks(1, SimpleTask(L"existing", L""));
    ExternalTaskLoader::LoadAll(&data, tasks);
    ASSERT_EQ(3u, tasks.size());
    EXPECT_EQ(L"existing", tasks[0].name);
    EXPECT_EQ(L"Test for MSGConvert -- plain text", tasks[1].name);
    EXPECT_EQ(L"test", tasks[2].name);
}

TEST(ExternalTaskLoader, ADescriptorCountBeyondItsRecordsIsNotBelieved)
{
    TestDataObject data({{L"a.eml", SampleBytes(L"plain_unsent.eml"), Medium::Stream}});
    data.claimedCount = 100000;
    std::vector<SimpleTask> tasks;
    ExternalTaskLoader::LoadAll(&data, tasks);
    EXPECT_EQ(1u, tasks.size());
    EXPECT_EQ(1, data.contentRequests);

    TestDataObject none({});
    none.offerDescriptor = false;
    ExternalTaskLoader::LoadAll(&none, tasks);
    ExternalTaskLoader::LoadAll(nullptr, tasks);
    EXPECT_EQ(1u, tasks.size());
}
