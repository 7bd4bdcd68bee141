#include "support/EventWait.h"
#include "support/QtPrinting.h"
#include "support/ScriptedServer.h"

#include "HttpProbe.h"
#include "net/HttpProt.h"
#include "platform/core/Exceptions.h"

#include <QBuffer>
#include <QDate>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

QString LocalUrl(const TScriptedServer &server, const QString &path)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server.Port()).arg(path);
}

// Runs one GET and waits for its end; the server answers every connection with the
// next of the given responses and closes.
struct TExchange {
    QList<QByteArray> Requests;
};

std::unique_ptr<TScriptedServer> Answering(TExchange &exchange, const std::vector<QByteArray> &responses)
{
    return std::make_unique<TScriptedServer>(
        [&exchange, responses](TPeer &peer, int index) {
            exchange.Requests << peer.ReadUntil("\r\n\r\n");
            peer.Write(responses[size_t(index)]);
            peer.Close();
        },
        int(responses.size()));
}

} // namespace

TEST(HttpCli, GetSendsTheRequestTextAndReadsTheResponse)
{
    TExchange exchange;
    auto server = Answering(exchange, {"HTTP/1.0 200 OK\r\nContent-Type: Text/Plain\r\nContent-Length: 5\r\n"
                                       "Set-Cookie: session=42\r\nWWW-Authenticate: Basic realm=\"x\"\r\n\r\nhello"});
    THttpCli client;
    THttpProbe probe(client);
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    client.SetReceiveStream(&stream);
    client.SetURL(LocalUrl(*server, QStringLiteral("/dir/page.txt")));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished() && server->Finished(); }));

    ASSERT_EQ(exchange.Requests.size(), 1);
    EXPECT_EQ(exchange.Requests[0], QByteArray("GET /dir/page.txt HTTP/1.0\r\n"
                                               "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
                                               "User-Agent: Mozilla/3.0 (compatible)\r\n"
                                               "Host: 127.0.0.1:" +
                                               server->PortText().toLatin1() + "\r\n\r\n"));
    EXPECT_EQ(client.StatusCode(), 200);
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("OK"));
    EXPECT_EQ(client.ContentType(), QStringLiteral("text/plain"));
    EXPECT_EQ(client.ContentLength(), 5);
    EXPECT_EQ(client.DocumentName(), QStringLiteral("page.txt"));
    EXPECT_EQ(client.ReceivedHeader(), (QStringList{"HTTP/1.0 200 OK", "Content-Type: Text/Plain", "Content-Length: 5",
                                                    "Set-Cookie: session=42", "WWW-Authenticate: Basic realm=\"x\""}));
    EXPECT_EQ(client.AuthenticateList(), QStringList{QStringLiteral("Basic realm=\"x\"")});
    EXPECT_EQ(probe.Body, "hello");
    EXPECT_EQ(stream.data(), "hello");
    EXPECT_EQ(client.ReceivedCount(), 5);
    EXPECT_EQ(probe.DoneType, RequestGet);
    EXPECT_EQ(probe.DoneError, 0);
    EXPECT_EQ(probe.Events, (QStringList{"lookup", "header-begin", "cookie session=42", "header-end", "doc-begin",
                                         "doc-end", "done 0"}));
    ExpectOneDonePerIdle(probe);
}

TEST(HttpCli, EveryOptionalRequestLine)
{
    TExchange exchange;
    auto server = Answering(exchange, {"HTTP/1.1 204 No Content\r\n\r\n"});
    THttpCli client;
    THttpProbe probe(client);
    QStringList commands;
    client.OnCommand = [&](QObject *, const QString &line) { commands << line; };
    client.SetURL(QStringLiteral("http://joe:secret@127.0.0.1:%1").arg(server->Port()));
    client.SetSender(QStringLiteral("someone@example.com"));
    client.SetReference(QStringLiteral("http://referrer.example/"));
    client.SetAgent(QStringLiteral("Tallowmere/1.1"));
    client.SetAccept(QString());
    client.SetNoCache(true);
    client.SetModifiedSince(double(QDate(1899, 12, 30).daysTo(QDate(2021, 6, 9))) +
                            (10 * 3600 + 18 * 60 + 14) / 86400.0);
    client.SetCookie(QStringLiteral("a=1; b=2"));
    client.SetProxyUsername(QStringLiteral("ignored without a proxy"));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished() && server->Finished(); }));
    ASSERT_EQ(exchange.Requests.size(), 1);
    EXPECT_EQ(exchange.Requests[0], QByteArray("GET / HTTP/1.0\r\n"
                                               "From: someone@example.com\r\n"
                                               "Referer: http://referrer.example/\r\n"
                                               "User-Agent: Tallowmere/1.1\r\n"
                                               "Host: 127.0.0.1:" +
                                               server->PortText().toLatin1() +
                                               "\r\n"
                                               "Pragma: no-cache\r\n"
                                               "If-Modified-Since: Wed, 09 Jun 2021 10:18:14 GMT\r\n"
                                               "Authorization: Basic am9lOnNlY3JldA==\r\n"
                                               "Cookie: a=1; b=2\r\n\r\n"));
    EXPECT_EQ(commands.size(), 10);
    EXPECT_EQ(commands.last(), QString());
    EXPECT_EQ(client.DocumentName(), QStringLiteral("document.htm"));
    EXPECT_EQ(client.StatusCode(), 204);
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("No Content"));
}

TEST(HttpCli, ErrorStatusClosesAfterTheStatusLine)
{
    std::atomic<bool> sawClose{false};
    TScriptedServer server([&](TPeer &peer, int) {
        peer.ReadUntil("\r\n\r\n");
        peer.Write("HTTP/1.0 404 Not Found\r\n");
        sawClose = peer.WaitClosed();
        if (!sawClose)
            peer.Write("Content-Type: text/html\r\n\r\n<p>never read</p>");
    });
    THttpCli client;
    THttpProbe probe(client);
    client.SetURL(LocalUrl(server, QStringLiteral("/missing.htm")));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished() && server.Finished(); }));
    EXPECT_TRUE(sawClose.load());
    EXPECT_EQ(probe.DoneError, 0);
    EXPECT_EQ(client.StatusCode(), 404);
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("Not Found"));
    EXPECT_TRUE(probe.Body.isEmpty());
    EXPECT_EQ(client.ReceivedHeader(), QStringList{QStringLiteral("HTTP/1.0 404 Not Found")});
}

TEST(HttpCli, LocationForms)
{
    TExchange other;
    auto second = Answering(other, {"HTTP/1.0 200 OK\r\n\r\nfrom the other server"});
    TExchange exchange;
    auto server = Answering(exchange, {"HTTP/1.0 302 Found\r\nLocation: /new.htm\r\n\r\n",
                                       "HTTP/1.0 301 Moved\r\nLocation: other.htm\r\n\r\n",
                                       "HTTP/1.0 302 Found\r\nLocation: http://localhost:" +
                                           QByteArray::number(second->Port()) + "/x/abs.htm\r\n\r\n"});
    THttpCli client;
    THttpProbe probe(client);
    client.SetURL(LocalUrl(*server, QStringLiteral("/start.htm")));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished() && server->Finished() && second->Finished(); }));
    ASSERT_EQ(exchange.Requests.size(), 3);
    EXPECT_TRUE(exchange.Requests[0].startsWith("GET /start.htm HTTP/1.0\r\n"));
    EXPECT_TRUE(exchange.Requests[1].startsWith("GET /new.htm HTTP/1.0\r\n"));
    const QByteArray sameServer = "http://127.0.0.1:" + server->PortText().toLatin1();
    EXPECT_TRUE(exchange.Requests[2].startsWith("GET " + sameServer + "/other.htm HTTP/1.0\r\n"))
        << exchange.Requests[2].toStdString();
    ASSERT_EQ(other.Requests.size(), 1);
    EXPECT_TRUE(other.Requests[0].startsWith("GET /x/abs.htm HTTP/1.0\r\n"));
    EXPECT_TRUE(other.Requests[0].contains("\r\nHost: localhost:" + second->PortText().toLatin1() + "\r\n"));
    EXPECT_EQ(probe.Body, "from the other server");
    EXPECT_EQ(client.StatusCode(), 200);
    EXPECT_EQ(client.Location(), QStringLiteral("/x/abs.htm"));
    EXPECT_EQ(client.DocumentName(), QStringLiteral("start.htm"));
    EXPECT_EQ(client.RedirectCount(), 3);
    // Each redirect is announced before the next lookup starts.
    EXPECT_EQ(probe.Events, (QStringList{"lookup", "header-begin", "header-end", "location /new.htm", "lookup",
                                         "header-begin", "header-end", "location " + sameServer + "/other.htm",
                                         "lookup", "header-begin", "header-end", "location /x/abs.htm", "lookup",
                                         "header-begin", "header-end", "doc-begin", "doc-end", "done 0"}));
    // The header of the last reply only; a redirect's is replaced by the next.
    EXPECT_EQ(client.ReceivedHeader(), QStringList{QStringLiteral("HTTP/1.0 200 OK")});
    ExpectOneDonePerIdle(probe);
}

TEST(HttpCli, RedirectLoopStopsAfterTwentyRedirects)
{
    std::atomic<int> served{0};
    TScriptedServer server(
        [&](TPeer &peer, int) {
            peer.ReadUntil("\r\n\r\n");
            ++served;
            peer.Write("HTTP/1.0 302 Found\r\nLocation: /again\r\n\r\n");
            peer.Close();
        },
        THttpCli::MaxRedirects + 1);
    THttpCli client;
    THttpProbe probe(client);
    client.SetURL(LocalUrl(server, QStringLiteral("/again")));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished(); }, 30000));
    EXPECT_EQ(served.load(), THttpCli::MaxRedirects + 1);
    EXPECT_EQ(probe.DoneError, ErrTooManyRedirects);
    EXPECT_EQ(client.StatusCode(), 302);
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("Too many redirects (more than 20)"));
    EXPECT_EQ(probe.Done, 1);
    ExpectOneDonePerIdle(probe);
}

TEST(HttpCli, SilentServerTimesOut)
{
    TScriptedServer server([&](TPeer &peer, int) {
        peer.ReadUntil("\r\n\r\n");
        peer.WaitClosed(20000);
    });
    THttpCli client;
    THttpProbe probe(client);
    EXPECT_EQ(client.Timeout(), 60);
    client.SetTimeout(1);
    client.SetURL(LocalUrl(server, QStringLiteral("/")));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished(); }, 20000));
    EXPECT_EQ(probe.DoneError, 10060);
    EXPECT_EQ(client.StatusCode(), 0);
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("Timeout: no answer from the server for 1 seconds"));
    ASSERT_TRUE(WaitUntil([&] { return server.Finished(); }));
    ExpectOneDonePerIdle(probe);
}

TEST(HttpCli, BusyAndNothingToPostLeaveTheRunningRequestAlone)
{
    THttpCli idle;
    try {
        idle.StartRequest(RequestPost);
        ADD_FAILURE() << "no exception";
    } catch (const EHttpException &e) {
        EXPECT_EQ(e.ErrorCode(), ErrNothingToPost);
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP component has nothing to post"));
    }
    EXPECT_EQ(idle.State(), THttpState::Idle);

    TScriptedServer server([&](TPeer &peer, int) {
        peer.ReadUntil("\r\n\r\n");
        peer.Write("HTTP/1.0 200 OK\r\n\r\nfirst ");
        peer.ReadUntil("x");
    });
    THttpCli client;
    THttpProbe probe(client);
    client.SetURL(LocalUrl(server, QStringLiteral("/slow")));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Body == "first "; }));
    for (THttpRequest request : {RequestGet, RequestPost, RequestHead}) {
        try {
            client.StartRequest(request);
            ADD_FAILURE() << "no exception";
        } catch (const EHttpException &e) {
            EXPECT_EQ(e.ErrorCode(), ErrBusy);
            EXPECT_EQ(e.Message(), QStringLiteral("HTTP component is busy"));
        }
    }
    EXPECT_EQ(client.State(), THttpState::ReadingBody);
    EXPECT_EQ(client.URL(), LocalUrl(server, QStringLiteral("/slow")));
    client.ControlSocket()->SendText("x");
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished(); }));
    EXPECT_EQ(probe.Body, "first ");
    EXPECT_EQ(probe.DoneError, 0);
    EXPECT_EQ(probe.DoneType, RequestGet);
    EXPECT_EQ(client.StatusCode(), 200);
    ExpectOneDonePerIdle(probe);
}

TEST(HttpCli, PostSendsTheStreamAndHeadAsksForTheHeaderOnly)
{
    QByteArray payload(20000, Qt::Uninitialized);
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char('a' + i % 23);
    QByteArray header;
    QByteArray posted;
    QByteArray headRequest;
    TScriptedServer server(
        [&](TPeer &peer, int index) {
            if (index == 0) {
                header = peer.ReadUntil("\r\n\r\n");
                posted = peer.Read(int(payload.size()));
                peer.Write("HTTP/1.0 201 Created\r\n\r\nstored");
            } else {
                headRequest = peer.ReadUntil("\r\n\r\n");
                peer.Write("HTTP/1.0 200 OK\r\nContent-Length: 1234\r\n\r\n");
            }
            peer.Close();
        },
        2);
    THttpCli client;
    THttpProbe probe(client);
    QBuffer body(&payload);
    body.open(QIODevice::ReadOnly);
    client.SetPostStream(&body);
    int sendData = 0;
    QStringList sendEvents;
    client.OnSendBegin = [&](QObject *) { sendEvents << QStringLiteral("begin"); };
    client.OnSendData = [&](QObject *, const char *, int length) { sendData += length; };
    client.OnSendEnd = [&](QObject *) { sendEvents << QStringLiteral("end"); };
    client.SetURL(LocalUrl(server, QStringLiteral("/form")));
    client.StartRequest(RequestPost);
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished() && server.Completed() == 1; }));
    EXPECT_EQ(header, QByteArray("POST /form HTTP/1.0\r\n"
                                 "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\n"
                                 "User-Agent: Mozilla/3.0 (compatible)\r\n"
                                 "Host: 127.0.0.1:" +
                                 server.PortText().toLatin1() +
                                 "\r\n"
                                 "Content-Length: 20000\r\n\r\n"));
    EXPECT_TRUE(posted == payload);
    EXPECT_EQ(client.SentCount(), 20000);
    EXPECT_EQ(sendData, 20000);
    EXPECT_EQ(sendEvents, (QStringList{"begin", "end"}));
    EXPECT_EQ(probe.DoneType, RequestPost);
    EXPECT_EQ(client.StatusCode(), 201);
    EXPECT_EQ(probe.Body, "stored");

    client.SetURL(LocalUrl(server, QStringLiteral("/")));
    client.StartRequest(RequestHead);
    ASSERT_TRUE(WaitUntil([&] { return probe.Done == 2 && client.State() == THttpState::Idle && server.Finished(); }));
    EXPECT_TRUE(headRequest.startsWith("HEAD / HTTP/1.0\r\n"));
    EXPECT_FALSE(headRequest.contains("Content-Length"));
    EXPECT_EQ(probe.DoneType, RequestHead);
    EXPECT_EQ(client.ContentLength(), 1234);
    ExpectOneDonePerIdle(probe);
}

TEST(HttpCli, AbortDuringLookupAndDuringTheBody)
{
    THttpCli client;
    THttpProbe probe(client);
    client.SetURL(QStringLiteral("http://localhost:1/"));
    client.StartGet();
    ASSERT_EQ(client.State(), THttpState::LookingUp);
    client.Abort();
    EXPECT_EQ(client.State(), THttpState::Idle);
    EXPECT_EQ(probe.Done, 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.Done == 1; }));
    DrainEvents(20);
    EXPECT_EQ(probe.Done, 1);
    EXPECT_EQ(probe.DoneError, ErrAborted);
    EXPECT_EQ(client.StatusCode(), 0);
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("Connection aborted on request"));

    TScriptedServer server([&](TPeer &peer, int) {
        peer.ReadUntil("\r\n\r\n");
        peer.Write("HTTP/1.0 200 OK\r\n\r\npart");
        peer.WaitClosed();
    });
    client.SetURL(LocalUrl(server, QStringLiteral("/big.zip")));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Body == "part"; }));
    client.Abort();
    ASSERT_TRUE(WaitUntil([&] { return probe.Done == 2; }));
    DrainEvents(20);
    EXPECT_EQ(probe.Done, 2);
    EXPECT_EQ(probe.DoneError, ErrAborted);
    EXPECT_TRUE(probe.Events.contains(QStringLiteral("doc-end")));
    ASSERT_TRUE(WaitUntil([&] { return server.Finished(); }));
    ExpectOneDonePerIdle(probe);

    // Abort when nothing runs changes nothing.
    client.Abort();
    DrainEvents(20);
    EXPECT_EQ(probe.Done, 2);
}

TEST(HttpCli, LookupAndConnectFailures)
{
    struct Row {
        QString url;
        const char *reason;
    };
    THttpCli client;
    THttpProbe probe(client);

    client.SetURL(QStringLiteral("http://no-such-host.invalid/"));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished(); }, 30000));
    EXPECT_GE(probe.DoneError, 11001);
    EXPECT_LE(probe.DoneError, 11004);
    EXPECT_EQ(client.StatusCode(), 404);
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("can't resolve hostname to IP address"));

    client.SetURL(QStringLiteral("http://127.0.0.1:%1/").arg(FreeLoopbackPort()));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Done == 2 && client.State() == THttpState::Idle; }));
    EXPECT_EQ(probe.DoneError, 10061);
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("Connection refused (Error #10061)"));

    client.SetURL(QStringLiteral("/only/a/path"));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Done == 3 && client.State() == THttpState::Idle; }));
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("can't resolve hostname to IP address"));
    EXPECT_EQ(probe.DoneError, 10022);

    client.SetURL(QStringLiteral("http://127.0.0.1:nonsense/"));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Done == 4 && client.State() == THttpState::Idle; }));
    EXPECT_EQ(probe.DoneError, ErrUrlRefused);
    EXPECT_EQ(client.StatusCode(), 0);
    EXPECT_EQ(client.ReasonPhrase(), QStringLiteral("Bad port in URL: nonsense"));
    ExpectOneDonePerIdle(probe);
}

namespace {
struct DocumentRow {
    const char *Name, *Path, *ContentType, *Document;
};
class DocumentName : public ::testing::TestWithParam<DocumentRow> {};
} // namespace

TEST_P(DocumentName, FollowsThePathAndTheContentType)
{
    const DocumentRow &row = GetParam();
    TScriptedServer server([&](TPeer &peer, int) {
        peer.ReadUntil("\r\n\r\n");
        peer.Write(QByteArray("HTTP/1.0 200 OK\r\nContent-Type: ") + row.ContentType + "\r\n\r\nx");
        peer.Close();
    });
    THttpCli client;
    THttpProbe probe(client);
    client.SetURL(QStringLiteral("http://127.0.0.1:%1%2").arg(server.Port()).arg(QLatin1String(row.Path)));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished(); }));
    EXPECT_EQ(client.DocumentName(), QLatin1String(row.Document));
}

INSTANTIATE_TEST_SUITE_P(
    HttpCli, DocumentName,
    ::testing::Values(DocumentRow{"NoPath", "", "text/plain", "document.htm"},
                      DocumentRow{"Root", "/", "text/plain", "document.htm"},
                      DocumentRow{"QueryDropped", "/files/update.zip?x=1", "application/zip", "update.zip"},
                      DocumentRow{"Folder", "/dir/sub/", "text/html", "sub"},
                      DocumentRow{"ProgramServedAsHtml", "/setup.exe", "text/html", "setup.htm"},
                      DocumentRow{"ProgramServedAsBytes", "/setup.EXE", "application/octet-stream", "setup.EXE"},
                      DocumentRow{"DottedNameServedAsHtml", "/a/b.c.exe", "text/html", "b.c.htm"}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(HttpCli, ProxyGetsTheAbsoluteUrlAndTheTargetInHost)
{
    TExchange exchange;
    auto proxy = Answering(exchange,
                           {"HTTP/1.0 200 OK\r\n\r\nvia proxy", "HTTP/1.0 302 Found\r\nLocation: /moved.htm\r\n\r\n",
                            "HTTP/1.0 301 Moved\r\nLocation: http://other.example:81/last.htm\r\n\r\n",
                            "HTTP/1.0 200 OK\r\n\r\nmoved"});
    THttpCli client;
    THttpProbe probe(client);
    client.SetProxy(QStringLiteral("127.0.0.1"));
    client.SetProxyPort(proxy->PortText());
    client.SetProxyUsername(QStringLiteral("u"));
    client.SetProxyPassword(QStringLiteral("p"));
    client.SetURL(QStringLiteral("http://www.example.com:8080/dir/file.txt"));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Finished() && proxy->Completed() == 1; }));
    ASSERT_EQ(exchange.Requests.size(), 1);
    EXPECT_EQ(exchange.Requests[0], QByteArray("GET http://www.example.com:8080/dir/file.txt HTTP/1.0\r\n"
                                               "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
                                               "User-Agent: Mozilla/3.0 (compatible)\r\n"
                                               "Host: www.example.com:8080\r\n"
                                               "Proxy-Authorization: Basic dTpw\r\n\r\n"));
    EXPECT_EQ(probe.Body, "via proxy");
    EXPECT_EQ(client.DocumentName(), QStringLiteral("file.txt"));

    // A redirect through the proxy keeps the target and its port in the address, and
    // Host names the server each request goes to.
    client.SetProxy(QStringLiteral("127.0.0.1:%1").arg(proxy->Port()));
    client.SetProxyPort(QStringLiteral("1"));
    client.SetURL(QStringLiteral("http://www.example.com:8080/old.htm"));
    client.StartGet();
    ASSERT_TRUE(WaitUntil([&] { return probe.Done == 2 && client.State() == THttpState::Idle && proxy->Finished(); }));
    ASSERT_EQ(exchange.Requests.size(), 4);
    EXPECT_TRUE(exchange.Requests[1].startsWith("GET http://www.example.com:8080/old.htm HTTP/1.0\r\n"));
    EXPECT_TRUE(exchange.Requests[2].startsWith("GET http://www.example.com:8080/moved.htm HTTP/1.0\r\n"))
        << exchange.Requests[2].toStdString();
    EXPECT_TRUE(exchange.Requests[2].contains("\r\nHost: www.example.com:8080\r\n"));
    EXPECT_TRUE(exchange.Requests[3].startsWith("GET http://other.example:81/last.htm HTTP/1.0\r\n"))
        << exchange.Requests[3].toStdString();
    EXPECT_TRUE(exchange.Requests[3].contains("\r\nHost: other.example:81\r\n")) << exchange.Requests[3].toStdString();
    EXPECT_EQ(probe.Body, "via proxymoved");
    ExpectOneDonePerIdle(probe);
}

TEST(HttpCli, HandlersMayFreeTheClient)
{
    TExchange exchange;
    auto server = Answering(exchange, {"HTTP/1.0 200 OK\r\n\r\nbody", "HTTP/1.0 200 OK\r\n\r\nbody"});
    auto *client = new THttpCli;
    QPointer<THttpCli> watch(client);
    client->OnRequestDone = [&](QObject *, THttpRequest, quint16) { delete client; };
    client->SetURL(LocalUrl(*server, QStringLiteral("/")));
    client->StartGet();
    ASSERT_TRUE(WaitUntil([&] { return watch.isNull(); }));

    auto *second = new THttpCli;
    QPointer<THttpCli> watchSecond(second);
    second->OnDocData = [&](QObject *, const char *, int) { delete second; };
    second->SetURL(LocalUrl(*server, QStringLiteral("/")));
    second->StartGet();
    ASSERT_TRUE(WaitUntil([&] { return watchSecond.isNull(); }));
    DrainEvents(20);
}
