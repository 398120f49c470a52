/*
 * Parses a server address, builds percent-encoded URL paths and runs FTP or SFTP operations
 * through a libcurl easy handle on a worker thread. FtpClient turns each request into a job queued
 * to FtpWorker and counts pending jobs until the worker's done signal. Each worker operation goes
 * through begin and prepare, which reset the handle and set all options, then perform, then
 * finish, which emits done once. The worker mirrors its connection state to the client through
 * connectedState. abortRequested is written on the client's thread and read in the progress
 * callback on the worker's thread.
 */
#include "varnel/safefile.h"
#include "tools/ftp/ftpclient.h"
#include "tools/ftp/ftplisting.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>

namespace kalamo {

FtpAddress parseFtpAddress(const QString &text)
{
    FtpAddress a;
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("sftp://"), Qt::CaseInsensitive)) {
        a.sftp = true;
        t = t.mid(7);
    } else if (t.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
        t = t.mid(6);
    }
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        t.truncate(slash);
    // "host:port"; an IPv6 address goes in brackets.
    QString host = t;
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
    if (colon > close && (t.startsWith(QLatin1Char('[')) || t.count(QLatin1Char(':')) == 1)) {
        bool ok = false;
        const int port = t.mid(colon + 1).toInt(&ok);
        // An unreadable or out-of-range port returns the address with valid still false.
        if (!ok || port <= 0 || port > 65535)
            return a;
        a.port = port;
        host = t.left(colon);
    }
    // Only the characters of a host name or an address: nothing that could
    // change what the URL means.
    for (const QChar c : host) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_')
              || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char(':')))
            return a;
    }
    // For example ":21" leaves an empty host and is rejected.
    if (host.isEmpty())
        return a;
    a.host = host;
    a.valid = true;
    return a;
}

QString FtpAddress::baseUrl() const
{
    const QString scheme = sftp ? QStringLiteral("sftp://") : QStringLiteral("ftp://");
    // toAce gives the ASCII form of an internationalised host name. When it yields nothing, the
    // host's UTF-8 bytes are used as they are.
    const QString h = QString::fromLatin1(QUrl::toAce(host).isEmpty() ? host.toUtf8() : QUrl::toAce(host));
    return scheme + h + (port > 0 ? QLatin1Char(':') + QString::number(port) : QString());
}

QByteArray remoteUrlPath(bool sftp, const QString &path, bool folder)
{
    // For FTP, libcurl reads "/%2F" as the root directory, so the path is taken from the server's
    // root instead of the login folder.
    QByteArray out = sftp ? QByteArray("/") : QByteArray("/%2F");
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        // Each segment is percent-encoded, so "a b" becomes "a%20b". Empty segments are dropped,
        // so "//pub//x" is read as "pub/x".
        out += QUrl::toPercentEncoding(parts[i]);
    }
    if (folder && !parts.isEmpty())
        out += '/';
    // Examples: FTP "pub/docs" as a folder gives "/%2Fpub/docs/". FTP "" gives "/%2F/". SFTP ""
    // gives "/".
    if (!sftp && parts.isEmpty())
        out += '/';
    return out;
}

// ---------------------------------------------------------------------------

class FtpWorker : public QObject
{
    Q_OBJECT
public:
    explicit FtpWorker(FtpClient *client)
        : m_client(client)
    {
    }
    // Destroying the worker closes any open connection and frees the handle.
    ~FtpWorker() override { closeConnection(); }

    // Written from the client's thread and polled in progressCallback on the worker's thread,
    // hence atomic.
    std::atomic<bool> abortRequested{false};

    void connectTo(const FtpSite &site);
    void list(const QString &folder);
    void upload(const QString &local, const QString &remote);
    void download(const QString &remote, const QString &local, qint64 offset);
    void command(FtpClient::Op op, const QString &remote);
    void closeConnection();

signals:
    void done(const kalamo::FtpClient::Result &result);
    void connectedState(bool connected, bool sftp, bool tls, const QString &entryPath);
    void transferBegins(bool upload, qint64 total);
    void progress(qint64 done, qint64 total);
    void logLine(const QString &line);

private:
    bool prepare(const QByteArray &urlPath, FtpClient::Result &r);
    // Starts an operation on `path`: false (and its end announced) when
    // there is no connection.
    bool begin(FtpClient::Result &r, FtpClient::Op op, const QString &path, const QByteArray &urlPath);
    CURLcode perform();
    QString errorText(CURLcode code);
    void finish(FtpClient::Result &r, CURLcode code);
    void log(const QString &line);

    static int debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *self);
    static size_t writeBuffer(char *data, size_t size, size_t n, void *self);
    static size_t writeFile(char *data, size_t size, size_t n, void *self);
    static size_t readFile(char *data, size_t size, size_t n, void *self);
    static int progressCallback(void *self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                                curl_off_t ulnow);
    static int keyCallback(CURL *, const struct curl_khkey *known, const struct curl_khkey *found,
                           enum curl_khmatch match, void *self);

    FtpClient *m_client;
    CURL *m_curl = nullptr;
    FtpSite m_site;
    FtpAddress m_address;
    // libcurl writes its detailed error message here during perform; errorText reads it.
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    QString m_lastReply;
    // Set once an AUTH command goes out. A following 234 reply then sets m_tls, which decides the
    // encryption note in the log.
    bool m_sentAuth = false;
    bool m_tls = false;
    // The running operation's data.
    QByteArray m_buffer;
    QIODevice *m_file = nullptr;
    // writeFile writes to m_out when it is set and to m_file otherwise. Both are cleared after
    // each perform because they point at stack objects.
    AtomicFile *m_out = nullptr; // a new local file being downloaded
    QString m_fileError;
    bool m_upload = false;
    qint64 m_moved = 0;
    // Invalidated in prepare, so the first progress call of an operation is always reported.
    QElapsedTimer m_lastProgress;
};

void FtpWorker::log(const QString &line)
{
    // The password is only ever sent as PASS's argument, which
    // debugCallback masks; other text is logged as it is.
    emit logLine(line);
}

int FtpWorker::debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    // Only informational text and sent or received protocol lines are logged; data and TLS traffic
    // types are ignored. Returning 0 is what libcurl expects.
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    const QString text = QString::fromUtf8(data, qsizetype(size)).trimmed();
    if (text.isEmpty())
        return 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_OUT) {
            line = loggedCommand(line);
            if (line.startsWith(QLatin1String("AUTH "), Qt::CaseInsensitive))
                w->m_sentAuth = true;
            w->log(QStringLiteral("> ") + line);
        } else if (type == CURLINFO_HEADER_IN) {
            // A 234 reply after an AUTH command means the server accepted TLS.
            if (w->m_sentAuth && line.startsWith(QLatin1String("234")))
                w->m_tls = true;
            // The last reply line is kept for errorTextFor, which appends it where the server
            // refused something.
            w->m_lastReply = line;
            w->log(QStringLiteral("< ") + line);
        } else if (line.startsWith(QLatin1String("Connected to")) || line.startsWith(QLatin1String("SSL connection using"))
                   || line.startsWith(QLatin1String("SSH"))) {
            // Of the library's own notes only where and how it connected.
            w->log(QStringLiteral("* ") + line);
        }
    }
    return 0;
}

size_t FtpWorker::writeBuffer(char *data, size_t size, size_t n, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    w->m_buffer.append(data, qsizetype(size * n));
    // Returning the full count tells libcurl that all the bytes were taken.
    return size * n;
}

size_t FtpWorker::writeFile(char *data, size_t size, size_t n, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    const qint64 len = qint64(size * n);
    // AtomicFile::write reports success as a bool, while QIODevice::write returns a count.
    // Returning 0 makes libcurl stop the transfer with a write error, and errorTextFor then shows
    // m_fileError.
    if (w->m_out ? !w->m_out->write(data, len) : w->m_file->write(data, len) != len) {
        w->m_fileError = w->m_out ? w->m_out->errorString() : w->m_file->errorString();
        return 0;
    }
    w->m_moved += len;
    return size * n;
}

size_t FtpWorker::readFile(char *data, size_t size, size_t n, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    // A read of 0 at end of file ends the upload. A negative read aborts it with a read error.
    const qint64 got = w->m_file->read(data, qint64(size * n));
    if (got < 0) {
        w->m_fileError = w->m_file->errorString();
        return CURL_READFUNC_ABORT;
    }
    w->m_moved += got;
    return size_t(got);
}

int FtpWorker::progressCallback(void *self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                                curl_off_t ulnow)
{
    auto *w = static_cast<FtpWorker *>(self);
    // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which is shown as
    // "Megszakítva.".
    if (w->abortRequested.load())
        return 1;
    const qint64 total = w->m_upload ? ultotal : dltotal;
    const qint64 now = w->m_upload ? ulnow : dlnow;
    // Progress is emitted only for file transfers, at most once every 100 ms, plus once when a
    // known total is reached. For example, 1000 of 1000 bytes is always reported.
    if ((w->m_file || w->m_out) && (!w->m_lastProgress.isValid() || w->m_lastProgress.elapsed() >= 100 || (total > 0 && now == total))) {
        w->m_lastProgress.restart();
        emit w->progress(now, total);
    }
    return 0;
}

int FtpWorker::keyCallback(CURL *, const struct curl_khkey *, const struct curl_khkey *found,
                           enum curl_khmatch match, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    // A key that matches is accepted and a changed key is refused. Any other match result, such as
    // a host not yet known, goes to the user.
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    if (match == CURLKHMATCH_MISMATCH) {
        w->log(QStringLiteral("* A kiszolgáló SSH-kulcsa eltér a korábban elfogadottól: a kapcsolat elutasítva."));
        return CURLKHSTAT_REJECT;
    }
    // A length of 0 means libcurl gave the key as zero-terminated base64, so it is decoded first.
    const QByteArray key = found->len == 0 ? QByteArray::fromBase64(QByteArray(found->key))
                                           : QByteArray(found->key, qsizetype(found->len));
    // The fingerprint is the SHA-256 of the key bytes in unpadded base64 after "SHA256:".
    const QString fingerprint = QStringLiteral("SHA256:")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256)
                                  .toBase64(QByteArray::OmitTrailingEquals));
    bool trust = false;
    FtpClient *client = w->m_client;
    const QString host = w->m_address.host;
    // The question runs on the client's thread while the worker waits. That wait keeps the
    // reference to trust valid until the lambda has set it. With no hostKeyQuestion set, trust
    // stays false and the key is refused.
    QMetaObject::invokeMethod(
        client, [client, host, fingerprint, &trust] {
            trust = client->hostKeyQuestion && client->hostKeyQuestion(host, fingerprint);
        },
        Qt::BlockingQueuedConnection);
    // An accepted key is added to the known-hosts file, so the next connection matches it.
    return trust ? CURLKHSTAT_FINE_ADD_TO_FILE : CURLKHSTAT_REJECT;
}

bool FtpWorker::prepare(const QByteArray &urlPath, FtpClient::Result &r)
{
    if (!m_curl) {
        r.error = QStringLiteral("Nincs kapcsolat a kiszolgálóval.");
        return false;
    }
    // The reset clears every option of the previous operation but keeps the connection, so each
    // operation sets all its options again here.
    curl_easy_reset(m_curl);
    const QByteArray url = m_address.baseUrl().toUtf8() + urlPath;
    curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, m_address.sftp ? "sftp" : "ftp");
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    m_errorBuffer[0] = 0;
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_site.user.toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_site.password.toUtf8().constData());
    // Rounds milliseconds up to whole seconds, at least 1. For example, 2500 ms gives 3 s and 0 ms
    // gives 1 s.
    const long seconds = qMax(1, (m_site.timeoutMs + 999) / 1000);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, m_site.timeoutMs)));
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // A transfer slower than 1 byte per second for max(seconds, 30) seconds is stopped. For
    // example, 2500 ms gives 30 s and 60000 ms gives 60 s.
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, qMax(seconds, 30L));
    // Verbose mode is needed for libcurl to call debugCallback at all.
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &FtpWorker::debugCallback);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, this);
    // Progress must be on for libcurl to call progressCallback, which is also the only place an
    // abort is noticed.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &FtpWorker::progressCallback);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    if (m_address.sftp) {
        curl_easy_setopt(m_curl, CURLOPT_SSH_KNOWNHOSTS, QFile::encodeName(m_site.knownHostsFile).constData());
        curl_easy_setopt(m_curl, CURLOPT_SSH_KEYFUNCTION, &FtpWorker::keyCallback);
        curl_easy_setopt(m_curl, CURLOPT_SSH_KEYDATA, this);
        if (!m_site.privateKeyFile.isEmpty()) {
            // With a private key given, only public-key login is offered; otherwise password and
            // keyboard-interactive are offered.
            curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY));
            curl_easy_setopt(m_curl, CURLOPT_SSH_PRIVATE_KEYFILE, QFile::encodeName(m_site.privateKeyFile).constData());
            const QString pub = m_site.privateKeyFile + QStringLiteral(".pub");
            if (QFileInfo::exists(pub))
                curl_easy_setopt(m_curl, CURLOPT_SSH_PUBLIC_KEYFILE, QFile::encodeName(pub).constData());
        } else {
            curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        }
    } else {
        // Explicit TLS when the server offers it; its certificate is checked.
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!m_site.caFile.isEmpty())
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, QFile::encodeName(m_site.caFile).constData());
        // Changes directory once to the file's full folder, then acts on the file name.
        curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        // The response timeout uses the same rounded seconds as the low-speed check.
        curl_easy_setopt(m_curl, CURLOPT_FTP_RESPONSE_TIMEOUT, seconds);
    }
    // Clears the previous operation's data so the callbacks start from zero.
    m_buffer.clear();
    m_file = nullptr;
    m_out = nullptr;
    m_fileError.clear();
    m_upload = false;
    m_moved = 0;
    m_lastProgress.invalidate();
    m_lastReply.clear();
    abortRequested = false;
    return true;
}

bool FtpWorker::begin(FtpClient::Result &r, FtpClient::Op op, const QString &path, const QByteArray &urlPath)
{
    r.op = op;
    r.path = path;
    if (prepare(urlPath, r))
        return true;
    // Announces the end even without a connection, so every queued job ends in exactly one done
    // signal.
    emit done(r);
    return false;
}

CURLcode FtpWorker::perform()
{
    return curl_easy_perform(m_curl);
}

QString FtpWorker::errorText(CURLcode code)
{
    // The library's own (English) words go to the session log as a note;
    // the user's text is Hungarian.
    const QString detail = m_errorBuffer[0] ? QString::fromUtf8(m_errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
    if (!detail.isEmpty())
        log(QStringLiteral("* ") + detail);
    return FtpClient::errorTextFor(int(code), m_address.host, m_lastReply, m_fileError);
}

QString FtpClient::errorTextFor(int code, const QString &host, const QString &reply, const QString &fileError)
{
    // The server's reply line is its own words and may help: it is added
    // where the server refused something.
    const QString withReply = reply.isEmpty() ? QString() : QStringLiteral(" (") + reply + QLatin1Char(')');
    switch (CURLcode(code)) {
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("A kiszolgáló nem fogadta el a felhasználónevet vagy a jelszót.") + withReply;
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("A kiszolgáló neve nem található: ") + host;
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Nem sikerült kapcsolódni a kiszolgálóhoz: ") + host;
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("A kiszolgáló nem válaszolt a próbálkozási időn belül.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("A kiszolgáló tanúsítványa nem ellenőrizhető, a kapcsolat nem jött létre.");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Megszakítva.");
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
        if (!fileError.isEmpty())
            return QStringLiteral("A helyi állomány hibája: ") + fileError;
        return QStringLiteral("A helyi állomány írása vagy olvasása nem sikerült.");
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("Az átvitel félbeszakadt: a kiszolgáló kevesebb adatot küldött, mint amennyit jelzett.");
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("A kapcsolat adatátvitel közben megszakadt.");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("A kiszolgáló bontotta a kapcsolatot, választ nem küldött.");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("A kiszolgáló megtagadta a hozzáférést.") + withReply;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("A távoli állomány vagy mappa nem található.") + withReply;
    case CURLE_REMOTE_DISK_FULL:
        return QStringLiteral("A kiszolgálón betelt a lemez.") + withReply;
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("A kiszolgáló nem fogadta a feltöltést.") + withReply;
    case CURLE_QUOTE_ERROR:
        return QStringLiteral("A kiszolgáló nem hajtotta végre a parancsot.") + withReply;
    case CURLE_SSH:
        return QStringLiteral("SSH-hiba (a kiszolgáló kulcsa vagy a belépés).") + withReply;
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
        return QStringLiteral("A kiszolgáló váratlanul válaszolt, a művelet nem sikerült.") + withReply;
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("A kiszolgáló nem támogatja a titkosított kapcsolatot.") + withReply;
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("Elfogyott a memória.");
    default:
        return QStringLiteral("Az FTP-művelet nem sikerült (hibakód: %1).").arg(code) + withReply;
    }
}

void FtpWorker::finish(FtpClient::Result &r, CURLcode code)
{
    r.ok = code == CURLE_OK;
    // An error text set earlier, for example by a failed commit, is kept and not replaced.
    if (!r.ok && r.error.isEmpty())
        r.error = errorText(code);
    // bytes counts only what the read and write callbacks moved, so it is 0 for listings and
    // commands.
    r.bytes = m_moved;
    emit done(r);
}

void FtpWorker::closeConnection()
{
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
        // The disconnected state is announced only when a handle existed.
        emit connectedState(false, m_address.sftp, false, QStringLiteral("/"));
    }
}

void FtpWorker::connectTo(const FtpSite &site)
{
    FtpClient::Result r;
    r.op = FtpClient::Op::Connect;
    // A new connection always replaces the old one first.
    closeConnection();
    m_site = site;
    m_address = parseFtpAddress(site.address);
    m_sentAuth = false;
    m_tls = false;
    if (!m_address.valid) {
        r.error = QStringLiteral("Érvénytelen kiszolgálócím: ") + site.address;
        emit done(r);
        return;
    }
    m_curl = curl_easy_init();
    // SFTP starts in the home folder "/~/". NOBODY makes this perform connect and log in without
    // listing or transferring anything.
    if (!prepare(m_address.sftp ? QByteArray("/~/") : QByteArray("/"), r)) {
        emit done(r);
        return;
    }
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = perform();
    if (code != CURLE_OK) {
        r.error = errorText(code);
        // The failed handle is freed, so later operations report that there is no connection.
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
        finish(r, code);
        return;
    }
    QString entry = QStringLiteral("/");
    char *path = nullptr;
    // The server's entry path is used only when it is absolute; otherwise "/" is used.
    if (curl_easy_getinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &path) == CURLE_OK && path && *path == '/')
        entry = QString::fromUtf8(path);
    if (m_address.sftp)
        log(QStringLiteral("* Titkosított SSH-kapcsolat (SFTP)."));
    else if (m_tls)
        log(QStringLiteral("* Titkosított kapcsolat (TLS), a kiszolgáló tanúsítványa ellenőrizve."));
    else
        log(QStringLiteral("* A kiszolgáló nem kínál TLS-t: titkosítatlan kapcsolat, a jelszó és az állományok "
                           "olvashatóan utaznak."));
    emit connectedState(true, m_address.sftp, m_tls, entry);
    r.path = entry;
    finish(r, code);
}

void FtpWorker::list(const QString &folder)
{
    FtpClient::Result r;
    if (!begin(r, FtpClient::Op::List, folder, remoteUrlPath(m_address.sftp, folder, true)))
        return;
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &FtpWorker::writeBuffer);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    const CURLcode code = perform();
    // The listing's raw bytes go to the caller unparsed.
    r.data = m_buffer;
    finish(r, code);
}

void FtpWorker::upload(const QString &local, const QString &remote)
{
    FtpClient::Result r;
    if (!begin(r, FtpClient::Op::Upload, remote, remoteUrlPath(m_address.sftp, remote, false)))
        return;
    // The file lives only for this call. m_file is cleared after perform, so no callback can reach
    // it later.
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("A helyi állomány nem olvasható: ") + file.errorString();
        emit done(r);
        return;
    }
    m_file = &file;
    m_upload = true;
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &FtpWorker::readFile);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, this);
    // The known size lets libcurl report the upload total to progressCallback.
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    emit transferBegins(true, file.size());
    const CURLcode code = perform();
    m_file = nullptr;
    finish(r, code);
}

void FtpWorker::download(const QString &remote, const QString &local, qint64 offset)
{
    FtpClient::Result r;
    if (!begin(r, FtpClient::Op::Download, remote, remoteUrlPath(m_address.sftp, remote, false)))
        return;
    // A resume appends to the file itself; a new file is written under a
    // temporary name and put in place only when complete.
    QFile appendTo(local);
    AtomicFile fresh(local);
    if (offset > 0) {
        // A resume needs the local file to still be exactly offset bytes long. For example, an
        // offset of 4096 and a file now 5000 bytes long is refused.
        if (!appendTo.open(QIODevice::WriteOnly | QIODevice::Append) || appendTo.size() != offset) {
            r.error = QStringLiteral("A helyi állomány nem folytatható: ") + appendTo.errorString();
            emit done(r);
            return;
        }
        m_file = &appendTo;
        // libcurl asks the server to start sending at the offset.
        curl_easy_setopt(m_curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(offset));
    } else {
        if (!fresh.open()) {
            r.error = QStringLiteral("A helyi állomány nem írható: ") + fresh.errorString();
            emit done(r);
            return;
        }
        m_out = &fresh;
    }
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &FtpWorker::writeFile);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    // The total is given as -1 because the download size is not known in advance.
    emit transferBegins(false, -1);
    CURLcode code = perform();
    m_file = nullptr;
    m_out = nullptr;
    if (offset > 0) {
        // A flush failure turns a successful transfer into a write error, since the appended bytes
        // may not be on disk.
        if (!appendTo.flush() && code == CURLE_OK) {
            r.error = QStringLiteral("A helyi állomány hibája: ") + appendTo.errorString();
            code = CURLE_WRITE_ERROR;
        }
        appendTo.close();
    } else if (code == CURLE_OK) {
        if (!fresh.commit()) {
            r.error = QStringLiteral("A helyi állomány nem írható: ") + fresh.errorString();
            code = CURLE_WRITE_ERROR;
        }
    } else {
        // On failure the temporary file is dropped, so an existing local file stays untouched.
        fresh.cancel();
    }
    finish(r, code);
}

namespace {

// An SFTP command's path argument in quotes, as libcurl reads it.
QByteArray sftpQuoted(const QString &path)
{
    QByteArray p = path.toUtf8();
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again. For example, a"b becomes "a\"b".
    p.replace('\\', "\\\\");
    p.replace('"', "\\\"");
    return '"' + p + '"';
}

} // namespace

void FtpWorker::command(FtpClient::Op op, const QString &remote)
{
    FtpClient::Result r;
    r.op = op;
    r.path = remote;
    // A line break would end the command and start another one.
    if (remote.contains(QLatin1Char('\r')) || remote.contains(QLatin1Char('\n')) || remote.contains(QChar(0))) {
        r.error = QStringLiteral("Érvénytelen név.");
        emit done(r);
        return;
    }
    // The command runs from the base folder: the SFTP home or the FTP login folder.
    if (!begin(r, op, remote, m_address.sftp ? QByteArray("/~/") : QByteArray("/")))
        return;
    QByteArray line;
    if (m_address.sftp) {
        const char *verb = op == FtpClient::Op::Delete ? "rm " : op == FtpClient::Op::RemoveDir ? "rmdir " : "mkdir ";
        line = verb + sftpQuoted(remote);
    } else {
        const char *verb = op == FtpClient::Op::Delete ? "DELE " : op == FtpClient::Op::RemoveDir ? "RMD " : "MKD ";
        // FTP commands take the path as raw UTF-8, with no quoting.
        line = verb + remote.toUtf8();
    }
    // The quote list is run as a raw command, and NOBODY keeps libcurl from transferring anything
    // afterwards. The list is detached before it is freed, so the handle keeps no pointer to it.
    curl_slist *quote = curl_slist_append(nullptr, line.constData());
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, quote);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = perform();
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(quote);
    finish(r, code);
}

// ---------------------------------------------------------------------------

FtpClient::FtpClient(QObject *parent)
    : QObject(parent)
{
    // Runs once per process: libcurl's global setup, and registration of Result so it can pass
    // through queued signals.
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        qRegisterMetaType<kalamo::FtpClient::Result>();
        return true;
    }();
    Q_UNUSED(initialised);
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("ftp"));
    // The worker gets no parent so it can move to the thread, and it is deleted there when the
    // thread finishes.
    m_worker = new FtpWorker(this);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &FtpWorker::done, this, [this](const Result &r) {
        // Each job ends in one done, so this balances the increment in post. The clamp keeps the
        // count from going below 0.
        m_pending = qMax(0, m_pending - 1);
        emit done(r);
    });
    connect(m_worker, &FtpWorker::connectedState, this,
            [this](bool connected, bool sftp, bool tls, const QString &entry) {
                m_connected = connected;
                m_sftp = sftp;
                m_tls = tls;
                m_entryPath = entry;
            });
    connect(m_worker, &FtpWorker::transferBegins, this, &FtpClient::transferBegins);
    connect(m_worker, &FtpWorker::progress, this, &FtpClient::progress);
    connect(m_worker, &FtpWorker::logLine, this, &FtpClient::logLine);
    m_thread->start();
}

FtpClient::~FtpClient()
{
    m_worker->abortRequested = true;
    // The abort stops a running transfer at its next progress call. wait then blocks until the
    // worker thread has finished.
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->closeConnection(); }, Qt::QueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void FtpClient::post(std::function<void(FtpWorker &)> job)
{
    // m_pending counts jobs posted but not yet answered by done.
    ++m_pending;
    FtpWorker *w = m_worker;
    // The job runs later on the worker's thread, in posting order, and its captured arguments
    // travel with it.
    QMetaObject::invokeMethod(m_worker, [w, job] { job(*w); }, Qt::QueuedConnection);
}

void FtpClient::connectTo(const FtpSite &site)
{
    post([site](FtpWorker &w) { w.connectTo(site); });
}

void FtpClient::list(const QString &folder)
{
    post([folder](FtpWorker &w) { w.list(folder); });
}

void FtpClient::upload(const QString &localPath, const QString &remotePath)
{
    post([localPath, remotePath](FtpWorker &w) { w.upload(localPath, remotePath); });
}

void FtpClient::download(const QString &remotePath, const QString &localPath, qint64 offset)
{
    post([remotePath, localPath, offset](FtpWorker &w) { w.download(remotePath, localPath, offset); });
}

void FtpClient::remove(const QString &remotePath)
{
    post([remotePath](FtpWorker &w) { w.command(Op::Delete, remotePath); });
}

void FtpClient::removeDir(const QString &remotePath)
{
    post([remotePath](FtpWorker &w) { w.command(Op::RemoveDir, remotePath); });
}

void FtpClient::makeDir(const QString &remotePath)
{
    post([remotePath](FtpWorker &w) { w.command(Op::MakeDir, remotePath); });
}

void FtpClient::disconnectFrom()
{
    m_worker->abortRequested = true;
    // The client reports itself disconnected at once. The handle is closed only after the jobs
    // already queued have run.
    m_connected = false;
    FtpWorker *w = m_worker;
    QMetaObject::invokeMethod(m_worker, [w] { w->closeConnection(); }, Qt::QueuedConnection);
}

void FtpClient::abort()
{
    // Takes effect at the next progress call of the running operation.
    m_worker->abortRequested = true;
}

} // namespace kalamo

#include "ftpclient.moc"
