/*
 * Tests how ExternalTaskLoader turns mail files into a SimpleTask name and description. LoadItem
 * takes a VirtualFile, which holds a name and bytes, and picks the Outlook .msg reader or the MIME
 * .eml reader by the extension. It returns 1 when it produced a task and 0 otherwise, and on 0 the
 * task is left as it was. The sample pairs are checked against a MimeMessage parse of each .eml
 * twin, so the two readers must agree. CanLoad and LoadAll are driven through a TestDataObject
 * that counts its content requests and records the media asked for.
 */
#include "features/ExternalTaskLoader.h"
#include "features/MailSamples.h"
#include "kit/MimeMessage.h"
#include <gtest/gtest.h>

using namespace mail_test;

namespace {

// Only the name's extension picks the reader; the bytes are copied unchanged into the content
// vector.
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
    // If several text/plain parts exist, the last one wins.
    for (const MimePart* part : message.GetBodyParts())
        if (part->MediaType() == "text" && part->SubType() == "plain")
            text = part->Text();
    std::wstring crlf;
    // Only a lone LF gets a CR in front, so "a\nb\r\nc" becomes "a\r\nb\r\nc". The i == 0 test
    // keeps text[i - 1] from reading before the start.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            crlf += L'\r';
        crlf += text[i];
    }
    return crlf;
}

} // namespace

// Each .msg result is compared twice: with the literal table and with the subject and plain part
// of its .eml twin.
TEST(ExternalTaskLoader, EveryOutlookSampleGivesTheSubjectAndPlainBodyOfItsMimeTwin)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.sample);
        std::string msg = SampleBytes(std::wstring(e.sample) + L".msg");
        std::string eml = SampleBytes(std::wstring(e.sample) + L".eml");
        // The comparisons below prove nothing on empty input, so both sample files must have
        // bytes.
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

// The .eml twins give the same task as their .msg: the subject, and the plain text where the message also has
// an HTML or RTF form.
TEST(ExternalTaskLoader, EveryMimeSampleGivesItsSubjectAndPlainText)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.sample);
        SimpleTask task;
        ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(std::wstring(e.sample) + L".eml",
                                                           SampleBytes(std::wstring(e.sample) + L".eml")),
                                                  task));
        EXPECT_EQ(e.name, task.name);
        EXPECT_EQ(e.body, task.description);
    }
}

// The mail texts are read from data\features\mailtext beside the test executable.
static std::string MailText(const wchar_t* name)
{
    return testing_support::ReadFileBytes(testing_support::ExecutableFolder() + L"\\data\\features\\mailtext\\" +
                                          name);
}

TEST(ExternalTaskLoader, PlainTextIsPreferredAmongAlternatives)
{
    SimpleTask task;
    ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"alternative.eml", MailText(L"alternative.eml")), task));
    EXPECT_EQ(L"Quarterly review \u2013 agenda", task.name);
    EXPECT_EQ(L"Hi Bo,\r\n\r\nplease bring the figures for Q1 & Q2 \u2013 the caf\u00e9 is booked.\r\n\r\nAda",
              task.description);
}

// The expectation requires CRLF-separated lines with entities decoded and no markup left. Runs of
// blanks inside a line are kept, and the last line has no line end.
TEST(ExternalTaskLoader, AnHtmlOnlyMessageBecomesReadableText)
{
    SimpleTask task;
    ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"html_only.eml", MailText(L"html_only.eml")), task));
    EXPECT_EQ(L"Opening hours", task.name);
    EXPECT_EQ(L"Caf\u00e9 & Bakery\r\n"
              L"We are open Monday to Friday,\r\n"
              L"8 am \u2013 6 pm.\r\n"
              L"Prices: 3 < 4 > 2, \"fair\" \u20ac\u20ac \u20ac\r\n"
              L"- Coffee\r\n"
              L"- Tea menu\r\n"
              L"Mon 8-18\r\n"
              L"Sat closed\r\n"
              L"  two  spaces\r\n"
              L"kept\r\n"
              L"See you soon!",
              task.description);
}

// The message model keeps every part; only the description is the message's text.
TEST(ExternalTaskLoader, ANestedMixedMessageGivesTheTextOfItsAlternative)
{
    std::string eml = MailText(L"nested.eml");
    SimpleTask task;
    ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"nested.eml", eml), task));
    EXPECT_EQ(L"Site visit photos", task.name);
    EXPECT_EQ(L"The photos from the site visit are attached.\r\nPlease check the roof.", task.description);

    MimeMessage message;
    ASSERT_TRUE(message.Load(eml.data(), eml.size()));
    std::vector<std::string> types;
    for (const MimePart* part : message.GetBodyParts())
        types.push_back(part->MediaType() + "/" + part->SubType());
    EXPECT_EQ((std::vector<std::string>{"text/plain", "text/html", "image/png", "text/plain", "application/pdf"}),
              types);
}

// How the parts of other shapes of message make the description.
TEST(ExternalTaskLoader, TheBodyIsTheMessagesTextWhateverItsShape)
{
    // For example, part("text/plain", "x") gives "Content-Type: text/plain\r\n\r\nx\r\n", with any
    // extra header lines placed before the blank line. multipart puts "--b\r\n" before each part
    // and closes with "--b--\r\n". As in MIME, the CRLF before a delimiter belongs to the
    // delimiter. That is why a lone part expects "just text\r\n" but a multipart part expects "in
    // text".
    auto part = [](const char* type, const char* body, const char* extra = "") {
        return std::string("Content-Type: ") + type + "\r\n" + extra + "\r\n" + body + "\r\n";
    };
    auto multipart = [](const char* subtype, const std::vector<std::string>& parts) {
        std::string text = std::string("Content-Type: multipart/") + subtype + "; boundary=b\r\n\r\n";
        for (const std::string& p : parts)
            text += "--b\r\n" + p;
        return text + "--b--\r\n";
    };
    // This header makes a part an attachment. Per the cases below, an attached text is used only
    // when the message has no other text.
    const char* attached = "Content-Disposition: attachment; filename=\"a.txt\"\r\n";
    struct Case {
        const char* what;
        std::string message;
        const wchar_t* description;
    } cases[] = {
        {"plain text only (to the end of the message)", part("text/plain", "just text"), L"just text\r\n"},
        {"HTML before plain (the order does not matter)",
         multipart("alternative", {part("text/html", "<p>in HTML</p>"), part("text/plain", "in text")}),
         L"in text"},
        {"an empty plain form beside HTML",
         multipart("alternative", {part("text/plain", " "), part("text/html", "<div>only&nbsp;here</div>")}),
         L"only here"},
        {"a meeting request's forms",
         multipart("alternative", {part("text/plain", "Meet at 10"), part("text/html", "<b>Meet</b> at 10"),
                                   part("text/calendar", "BEGIN:VCALENDAR")}),
         L"Meet at 10"},
        {"HTML with an attached picture",
         multipart("mixed", {part("text/html", "<p>See&nbsp;the <i>picture</i></p>"), part("image/png", "x", attached)}),
         L"See the picture"},
        {"a body in parts around a picture",
         multipart("mixed", {part("text/plain", "Before"), part("image/png", "x"), part("text/plain", "After")}),
         L"Before\r\n\r\nAfter"},
        {"an attached text after the body",
         multipart("mixed", {part("text/plain", "The body"), part("text/plain", "attached notes", attached)}),
         L"The body"},
        {"only an attached text", multipart("mixed", {part("image/png", "x"), part("text/plain", "notes", attached)}),
         L"notes"},
        {"only a calendar", part("text/calendar", "BEGIN:VCALENDAR"), L"BEGIN:VCALENDAR\r\n"},
        {"no text at all", multipart("mixed", {part("image/png", "x")}), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimpleTask task;
        ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"m.eml", "Subject: s\r\n" + c.message), task));
        EXPECT_EQ(std::wstring(c.description), task.description);
    }
}

// Only the last extension counts and case is ignored: "mail.eml.msg" goes to the .msg reader, and
// "mail.msg.txt" is refused. A directory part in front does not matter.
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
        // The name starts as "untouched" so the test can show that a 0 result leaves the task
        // alone.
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
    // Worked example: this name is 259 characters with no extension, so it returns 0.
    EXPECT_EQ(0, ExternalTaskLoader::LoadItem(MakeFile(std::wstring(259, L'y'), "data"), task));
    // Worked example: 200 dots, a backslash and 58 letters make 259 characters. The text after the
    // last dot is "\zzz…", which is no known extension, so it returns 0.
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
    // Even an empty .msg gives 1, because the .msg reader goes by the name alone. An .eml, in
    // contrast, needs a header.
    EXPECT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"empty.msg", ""), task));
    // An .eml without a single header field is not a message.
    SimpleTask none(L"kept", L"kept");
    EXPECT_EQ(0, ExternalTaskLoader::LoadItem(MakeFile(L"junk.eml", "just some words\nand more\n"), none));
    EXPECT_EQ(0, ExternalTaskLoader::LoadItem(MakeFile(L"empty.eml", ""), none));
    EXPECT_EQ(L"kept", none.name);
}

TEST(ExternalTaskLoader, TaskTextsAreCleanedForTheDocument)
{
    // The subject mixes an encoded word with " \t ". The tab turns into a blank, which leaves
    // three blanks after "Café". In the body, lone LF and lone CR both become CRLF, \x01, \x02 and
    // \x07 are dropped, and the tab is kept.
    std::string eml = "Subject: =?utf-8?Q?Caf=C3=A9?= \t plans\r\n"
                      "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                      "line 1\nline 2\rline 3\r\nnul\x01\x02 bell\x07 end\t!";
    SimpleTask task;
    ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"a.eml", eml), task));
    EXPECT_EQ(L"Caf\u00e9   plans", task.name); // the tab became a blank
    EXPECT_EQ(L"line 1\r\nline 2\r\nline 3\r\nnul bell end\t!", task.description);

    // An unfolded header loses the CRLF but keeps the leading blank of the continuation line.
    std::string folded = "Subject: first line\r\n second line\r\n\r\nbody";
    ASSERT_EQ(1, ExternalTaskLoader::LoadItem(MakeFile(L"b.eml", folded), task));
    EXPECT_EQ(L"first line second line", task.name);
}

TEST(ExternalTaskLoader, CanLoadOnlyDropsThatOfferVirtualFiles)
{
    EXPECT_EQ(0, ExternalTaskLoader::CanLoad(nullptr));
    TestDataObject none({});
    // With no file descriptor offered, CanLoad gives 0 even for a real data object.
    none.offerDescriptor = false;
    EXPECT_EQ(0, ExternalTaskLoader::CanLoad(&none));
    TestDataObject some({{L"a.msg", "x", Medium::Stream}});
    EXPECT_EQ(1, ExternalTaskLoader::CanLoad(&some));
    // CanLoad decides from the descriptor alone; it asks for no content.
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
    // A .MSG delivered as a stream, rather than a storage, is still read by the .msg reader.
    files.push_back({L"streamed.MSG", SampleBytes(L"plain_uc_unsent.msg"), Medium::Stream});
    files.push_back({L"global.eml", SampleBytes(L"plain_jpeg_attached.eml"), Medium::Global});
    TestDataObject data(files);

    std::vector<SimpleTask> tasks;
    ASSERT_EQ(1, ExternalTaskLoader::LoadAll(&data, tasks));
    // 10 tasks = 4 samples × 2 files + streamed.MSG + global.eml; notes.txt gives no task.
    ASSERT_EQ(10u, tasks.size());
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kExpected[i].name, tasks[2 * i].name);
        EXPECT_EQ(kExpected[i].body, tasks[2 * i].description);
        // Only the name of each .eml twin is checked here.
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
    // LoadAll appends to the vector, so the existing entry stays first and the two readable files
    // follow. The refused b.msg is skipped.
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
    // The descriptor claims 100000 files but holds one record, and exactly one content request is
    // made.
    data.claimedCount = 100000;
    std::vector<SimpleTask> tasks;
    ExternalTaskLoader::LoadAll(&data, tasks);
    EXPECT_EQ(1u, tasks.size());
    EXPECT_EQ(1, data.contentRequests);

    TestDataObject none({});
    none.offerDescriptor = false;
    // Neither a missing descriptor nor a null object adds anything, so the vector keeps its single
    // task.
    ExternalTaskLoader::LoadAll(&none, tasks);
    ExternalTaskLoader::LoadAll(nullptr, tasks);
    EXPECT_EQ(1u, tasks.size());
}
