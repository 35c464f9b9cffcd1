// The history on a PostgreSQL server (libpq): the same tables as the
// SQLite file, every printer value a bytea passed as a binary parameter.
// One transaction per printer download; the printer's row is locked for
// its length, so collectors of different printers write side by side and
// two collectors of one printer take turns. Credentials come from libpq's
// own password and service files, never from this program.
#include "history/HistoryStore.h"
#include "history/HistoryValues.h"

#include <libpq-fe.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace hpa {

namespace {

constexpr const char* kApplicationName = "hpa-history";
constexpr std::size_t kPipelineBatch = 1000;

// The schema of version 1.
constexpr const char* kCreateSchema = R"SQL(
CREATE TABLE hpa_meta(key text PRIMARY KEY, value text NOT NULL);
CREATE TABLE printer(id bigserial PRIMARY KEY, name bytea NOT NULL UNIQUE);
CREATE TABLE collection(id bigserial PRIMARY KEY, printer_id bigint NOT NULL REFERENCES printer(id),
  time_utc bigint NOT NULL, host bytea NOT NULL,
  s28 bytea, s29 bytea, s30 bytea, s31 bytea, s32 bytea, s33 bytea, s34 bytea, s35 bytea,
  s36 bytea, s37 bytea, s38 bytea, s39 bytea, s40 bytea, s41 bytea, s42 bytea, s43 bytea,
  s44 bytea, jobs_seen bigint NOT NULL, jobs_new bigint NOT NULL, first_job bytea, last_job bytea);
CREATE INDEX collection_by_printer ON collection(printer_id, id);
CREATE TABLE gap(collection_id bigint PRIMARY KEY REFERENCES collection(id),
  after_job bytea NOT NULL, before_job bytea NOT NULL, first_missing bigint, last_missing bigint,
  after_time_utc bigint NOT NULL);
CREATE TABLE job(printer_id bigint NOT NULL REFERENCES printer(id), v0 bytea NOT NULL,
  v3 bytea NOT NULL, v2 bytea NOT NULL, collection_id bigint NOT NULL,
  v1 bytea, v4 bytea, v5 bytea, v6 bytea, v7 bytea, v8 bytea, v9 bytea, v10 bytea, v11 bytea,
  v12 bytea, v13 bytea, v14 bytea, v15 bytea, v16 bytea, v17 bytea, v18 bytea, v19 bytea,
  v20 bytea, v21 bytea, v22 bytea, v23 bytea, v24 bytea, idx bytea,
  PRIMARY KEY(printer_id, v0, v3, v2));
CREATE TABLE rollup(printer_id bigint NOT NULL REFERENCES printer(id), usr bytea NOT NULL,
  host bytea NOT NULL, day text NOT NULL, jobs bigint NOT NULL, simplex bigint NOT NULL,
  duplex bigint NOT NULL, jams bigint NOT NULL, print_s bigint NOT NULL,
  PRIMARY KEY(printer_id, day, usr, host));
)SQL";

// Statements that bring a schema of version N to N + 1, entry N - 1. A new
// history is made as version 1 and then takes them all, as an old one does.
constexpr std::array<const char*, kHistorySchemaVersion - 1> kMigrations{
    // 2: the rollup's days summed over users and hosts, for the reports by
    // day, month and printer.
    R"SQL(
CREATE TABLE day_total(printer_id bigint NOT NULL REFERENCES printer(id), day text NOT NULL,
  jobs bigint NOT NULL, simplex bigint NOT NULL, duplex bigint NOT NULL, jams bigint NOT NULL,
  print_s bigint NOT NULL, PRIMARY KEY(printer_id, day));
INSERT INTO day_total SELECT printer_id, day, SUM(jobs)::bigint, SUM(simplex)::bigint,
  SUM(duplex)::bigint, SUM(jams)::bigint, SUM(print_s)::bigint FROM rollup WHERE day<>''
  GROUP BY printer_id, day;
)SQL",
};

// Job columns in the order of the insert: identity first.
constexpr std::array<int, kHistoryFieldCount> kJobColumnOrder = {
    0, 3, 2, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// Parameters in binary format: bytea as their bytes, bigint big-endian.
class CParams {
public:
    void Bytes(std::string_view str)
    {
        m_storage.emplace_back(str);
        m_bNull.push_back(false);
    }
    void Int(std::int64_t nValue)
    {
        std::string str(8, '\0');
        const auto u = static_cast<std::uint64_t>(nValue);
        for (int n = 0; n < 8; ++n)
            str[static_cast<std::size_t>(n)] = static_cast<char>(u >> (56 - 8 * n));
        m_storage.push_back(std::move(str));
        m_bNull.push_back(false);
    }
    void Null()
    {
        m_storage.emplace_back();
        m_bNull.push_back(true);
    }
    void Clear()
    {
        m_storage.clear();
        m_bNull.clear();
    }
    int Count() const { return static_cast<int>(m_storage.size()); }
    // The arrays libpq wants; valid until the next change.
    void Arrays(std::vector<const char*>& values, std::vector<int>& lengths,
                std::vector<int>& formats) const
    {
        values.clear();
        lengths.clear();
        formats.assign(m_storage.size(), 1);
        for (std::size_t n = 0; n < m_storage.size(); ++n) {
            values.push_back(m_bNull[n] ? nullptr : m_storage[n].data());
            lengths.push_back(static_cast<int>(m_storage[n].size()));
        }
    }

private:
    std::vector<std::string> m_storage;
    std::vector<bool> m_bNull;
};

class CResult {
public:
    explicit CResult(PGresult* p = nullptr) : m_p(p) {}
    ~CResult() { PQclear(m_p); }
    CResult(const CResult&) = delete;
    CResult& operator=(const CResult&) = delete;
    PGresult* Get() const { return m_p; }
    ExecStatusType Status() const { return PQresultStatus(m_p); }
    bool Ok() const { return Status() == PGRES_COMMAND_OK || Status() == PGRES_TUPLES_OK; }
    int Rows() const { return PQntuples(m_p); }
    bool IsNull(int nRow, int nCol) const { return PQgetisnull(m_p, nRow, nCol) != 0; }
    std::string Bytes(int nRow, int nCol) const
    {
        return std::string(PQgetvalue(m_p, nRow, nCol),
                           static_cast<std::size_t>(PQgetlength(m_p, nRow, nCol)));
    }
    std::int64_t Int(int nRow, int nCol) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(PQgetvalue(m_p, nRow, nCol));
        if (PQgetlength(m_p, nRow, nCol) != 8)
            return 0;
        std::uint64_t u = 0;
        for (int n = 0; n < 8; ++n)
            u = (u << 8) | p[n];
        return static_cast<std::int64_t>(u);
    }

private:
    PGresult* m_p;
};

class CPostgresHistory : public CHistoryStore {
public:
    CPostgresHistory(std::string strUri, bool bCreate)
        : m_strUri(std::move(strUri)), m_bCreate(bCreate)
    {
    }
    ~CPostgresHistory() override { PQfinish(m_pConn); }

    bool Open(std::string& strError);

    bool Ingest(const CCollectionInput& input, CIngestResult& result,
                std::string& strError) override;
    bool ReadReportSums(const std::vector<std::string>& printers, ReportKey key,
                        const std::string& strSince, const std::string& strUntil,
                        std::vector<CReportRow>& rows, std::string& strError) override;
    bool ReadGaps(const std::vector<std::string>& printers, std::vector<CHistoryGap>& gaps,
                  std::string& strError) override;
    bool ReadPrinters(std::vector<CPrinterHistory>& printers, std::string& strError) override;
    bool ReadJobs(const std::string& strPrinter, std::vector<CStoredJob>& jobs,
                  std::string& strError) override;

private:
    // Where the messages say the database is: the URI without a password.
    std::string Where() const;
    bool Fail(std::string& strError, const char* pszWhat) const
    {
        std::string strReason = PQerrorMessage(m_pConn);
        while (!strReason.empty() && (strReason.back() == '\n' || strReason.back() == ' '))
            strReason.pop_back();
        strError = "history database " + Where() + ": " + pszWhat + ": " + strReason;
        return false;
    }
    bool Exec(const char* pszSql, std::string& strError, const char* pszWhat)
    {
        CResult result(PQexec(m_pConn, pszSql));
        return result.Ok() || Fail(strError, pszWhat);
    }
    PGresult* Run(const char* pszSql, const CParams& params)
    {
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        params.Arrays(values, lengths, formats);
        return PQexecParams(m_pConn, pszSql, params.Count(), nullptr, values.data(), lengths.data(),
                            formats.data(), 1);
    }
    bool CheckSchema(std::string& strError);
    bool IngestInTransaction(const CCollectionInput& input, CIngestResult& result,
                             std::string& strError);
    bool InsertJobs(const CCollectionInput& input, std::int64_t nPrinter, std::int64_t nCollection,
                    CIngestResult& result, CRollupGather& rollup, std::string& strError);
    // Adds rows to the rollup (by user and host) or to day_total.
    bool StoreSums(std::int64_t nPrinter, const std::vector<CRollupEntry>& rows,
                   bool bByUserAndHost, std::string& strError);

    std::string m_strUri;
    bool m_bCreate;
    PGconn* m_pConn = nullptr;
};

std::string CPostgresHistory::Where() const
{
    // postgresql://user:secret@host/db → postgresql://user@host/db
    std::string str = m_strUri;
    const std::size_t nScheme = str.find("://");
    const std::size_t nAt = str.find('@', nScheme == std::string::npos ? 0 : nScheme + 3);
    if (nScheme != std::string::npos && nAt != std::string::npos) {
        const std::size_t nColon = str.find(':', nScheme + 3);
        if (nColon != std::string::npos && nColon < nAt)
            str.erase(nColon, nAt - nColon);
    }
    return str;
}

bool CPostgresHistory::Open(std::string& strError)
{
    // A password in the URI would stand in process lists and scripts: it
    // belongs in libpq's password file or service file.
    char* pszParseError = nullptr;
    PQconninfoOption* pOptions = PQconninfoParse(m_strUri.c_str(), &pszParseError);
    if (!pOptions) {
        strError = "history database " + Where() + ": not a valid connection URI" +
                   (pszParseError ? std::string(": ") + pszParseError : std::string());
        PQfreemem(pszParseError);
        while (!strError.empty() && strError.back() == '\n')
            strError.pop_back();
        return false;
    }
    bool bPassword = false;
    for (const PQconninfoOption* p = pOptions; p->keyword; ++p) {
        if (std::strcmp(p->keyword, "password") == 0 && p->val && *p->val)
            bPassword = true;
    }
    PQconninfoFree(pOptions);
    if (bPassword) {
        strError = "history database " + Where() +
                   ": the URI holds a password; put it in ~/.pgpass (or PGPASSFILE) or a "
                   "service file instead";
        return false;
    }

    const char* const keys[] = {"dbname", "application_name", nullptr};
    const char* const values[] = {m_strUri.c_str(), kApplicationName, nullptr};
    m_pConn = PQconnectdbParams(keys, values, 1);
    if (!m_pConn || PQstatus(m_pConn) != CONNECTION_OK)
        return Fail(strError, "cannot connect");
    if (!Exec("SET client_min_messages=warning", strError, "cannot set up the session"))
        return false;
    return CheckSchema(strError);
}

bool CPostgresHistory::CheckSchema(std::string& strError)
{
    if (!Exec("BEGIN", strError, "cannot begin") ||
        !Exec("SELECT pg_advisory_xact_lock(1212501070)", strError, "cannot lock the schema"))
        return false;
    auto fnAbort = [&] {
        CResult ignored(PQexec(m_pConn, "ROLLBACK"));
        return false;
    };
    CResult tables(PQexecParams(m_pConn,
                                "SELECT count(*)::int8, count(*) FILTER (WHERE table_name="
                                "'hpa_meta')::int8 FROM information_schema.tables WHERE "
                                "table_schema=current_schema()",
                                0, nullptr, nullptr, nullptr, nullptr, 1));
    if (!tables.Ok() || tables.Rows() != 1) {
        Fail(strError, "cannot read its tables");
        return fnAbort();
    }
    const std::int64_t nTables = tables.Int(0, 0);
    const bool bOurs = tables.Int(0, 1) == 1;
    if (nTables == 0 && !m_bCreate) {
        strError = "history database " + Where() + ": holds no history (nothing collected yet?)";
        return fnAbort();
    }
    std::int64_t nVersion = 1;
    if (nTables == 0) {
        if (!Exec(kCreateSchema, strError, "cannot create the tables"))
            return fnAbort();
        CResult insert(PQexec(m_pConn, "INSERT INTO hpa_meta VALUES('schema_version', '1')"));
        if (!insert.Ok()) {
            Fail(strError, "cannot mark it");
            return fnAbort();
        }
    } else if (!bOurs) {
        strError = "history database " + Where() +
                   ": not a printer history database (it holds other tables); nothing was changed";
        return fnAbort();
    } else {
        CResult version(PQexecParams(m_pConn,
                                     "SELECT value FROM hpa_meta WHERE key='schema_version'", 0,
                                     nullptr, nullptr, nullptr, nullptr, 1));
        if (!version.Ok() || version.Rows() != 1) {
            Fail(strError, "cannot read its schema version");
            return fnAbort();
        }
        const std::string strVersion = version.Bytes(0, 0);
        if (!IsCanonicalInteger(strVersion, nVersion) || nVersion < 1) {
            strError = "history database " + Where() + ": schema version \"" + strVersion +
                       "\" is not known; nothing was changed";
            return fnAbort();
        }
        if (nVersion > kHistorySchemaVersion) {
            strError = "history database " + Where() + ": its schema version " + strVersion +
                       " is newer than this program's (" + std::to_string(kHistorySchemaVersion) +
                       "); use a newer hpactl. Nothing was changed";
            return fnAbort();
        }
    }
    for (std::int64_t v = nVersion; v < kHistorySchemaVersion; ++v) {
        if (!Exec(kMigrations[static_cast<std::size_t>(v - 1)], strError,
                  "cannot migrate its schema"))
            return fnAbort();
    }
    if (nVersion < kHistorySchemaVersion) {
        CParams params;
        params.Bytes(std::to_string(kHistorySchemaVersion));
        CResult update(
            Run("UPDATE hpa_meta SET value=$1::text WHERE key='schema_version'", params));
        if (!update.Ok()) {
            Fail(strError, "cannot mark it");
            return fnAbort();
        }
    }
    return Exec("COMMIT", strError, "cannot commit its schema");
}

bool CPostgresHistory::Ingest(const CCollectionInput& input, CIngestResult& result,
                              std::string& strError)
{
    result = CIngestResult();
    if (!Exec("BEGIN", strError, "cannot begin the collection"))
        return false;
    if (!IngestInTransaction(input, result, strError) ||
        !Exec("COMMIT", strError, "cannot commit the collection")) {
        if (PQtransactionStatus(m_pConn) != PQTRANS_IDLE) {
            CResult ignored(PQexec(m_pConn, "ROLLBACK"));
        }
        result = CIngestResult();
        return false;
    }
    return true;
}

bool CPostgresHistory::IngestInTransaction(const CCollectionInput& input, CIngestResult& result,
                                           std::string& strError)
{
    CParams params;
    params.Bytes(input.m_strPrinter);
    {
        CResult insert(
            Run("INSERT INTO printer(name) VALUES($1::bytea) ON CONFLICT DO NOTHING", params));
        if (!insert.Ok())
            return Fail(strError, "cannot store the printer");
    }
    std::int64_t nPrinter = 0;
    {
        // Locked until the end of the transaction: one collection of a
        // printer at a time.
        CResult select(Run("SELECT id FROM printer WHERE name=$1::bytea FOR UPDATE", params));
        if (!select.Ok() || select.Rows() != 1)
            return Fail(strError, "cannot read the printer");
        nPrinter = select.Int(0, 0);
    }
    std::string strPreviousLast;
    std::int64_t nPreviousTime = 0;
    {
        params.Clear();
        params.Int(nPrinter);
        CResult select(
            Run("SELECT last_job, time_utc FROM collection WHERE printer_id=$1::int8 AND "
                "last_job IS NOT NULL ORDER BY id DESC LIMIT 1",
                params));
        if (!select.Ok())
            return Fail(strError, "cannot read the collections");
        if (select.Rows() == 1) {
            strPreviousLast = select.Bytes(0, 0);
            nPreviousTime = select.Int(0, 1);
        }
    }
    std::int64_t nCollection = 0;
    {
        params.Clear();
        params.Int(nPrinter);
        params.Int(input.m_nTimeUtc);
        params.Bytes(input.m_strHost);
        for (const std::string& strValue : input.m_strStatus)
            params.Bytes(strValue);
        std::string strSql = "INSERT INTO collection(printer_id, time_utc, host";
        for (int n = 28; n <= 44; ++n)
            strSql += ", s" + std::to_string(n);
        strSql += ", jobs_seen, jobs_new) VALUES($1::int8, $2::int8, $3::bytea";
        for (int n = 4; n < 4 + kHistoryStatusCount; ++n)
            strSql += ", $" + std::to_string(n) + "::bytea";
        strSql += ", 0, 0) RETURNING id";
        CResult insert(Run(strSql.c_str(), params));
        if (!insert.Ok() || insert.Rows() != 1)
            return Fail(strError, "cannot store the collection");
        nCollection = insert.Int(0, 0);
    }

    CRollupGather gather;
    if (!InsertJobs(input, nPrinter, nCollection, result, gather, strError))
        return false;

    const std::vector<CRollupEntry> rows = gather.Finish();
    if (!StoreSums(nPrinter, rows, true, strError) ||
        !StoreSums(nPrinter, DayTotals(rows), false, strError))
        return false;

    const std::size_t nJobs = input.m_pJobs ? input.m_pJobs->Count() : 0;
    params.Clear();
    params.Int(result.m_nJobsSeen);
    params.Int(result.m_nJobsNew);
    if (nJobs > 0) {
        params.Bytes(result.m_strFirstJobId);
        params.Bytes(result.m_strLastJobId);
    } else {
        params.Null();
        params.Null();
    }
    params.Int(nCollection);
    {
        CResult update(Run("UPDATE collection SET jobs_seen=$1::int8, jobs_new=$2::int8, "
                           "first_job=$3::bytea, last_job=$4::bytea WHERE id=$5::int8",
                           params));
        if (!update.Ok())
            return Fail(strError, "cannot store the collection");
    }
    if (nJobs > 0 && result.m_nJobsNew == result.m_nJobsSeen)
        result.m_gap = DetectGap(input.m_strPrinter, input.m_nTimeUtc, nPreviousTime,
                                 strPreviousLast, result.m_strFirstJobId);
    if (result.m_gap) {
        params.Clear();
        params.Int(nCollection);
        params.Bytes(result.m_gap->m_strAfterJobId);
        params.Bytes(result.m_gap->m_strBeforeJobId);
        if (result.m_gap->m_nFirstMissing) {
            params.Int(*result.m_gap->m_nFirstMissing);
            params.Int(*result.m_gap->m_nLastMissing);
        } else {
            params.Null();
            params.Null();
        }
        params.Int(nPreviousTime);
        CResult insert(Run("INSERT INTO gap VALUES($1::int8, $2::bytea, $3::bytea, $4::int8, "
                           "$5::int8, $6::int8)",
                           params));
        if (!insert.Ok())
            return Fail(strError, "cannot store the gap");
    }
    return true;
}

// The jobs go over in pipelined batches: one round trip per batch, not
// per job.
bool CPostgresHistory::InsertJobs(const CCollectionInput& input, std::int64_t nPrinter,
                                  std::int64_t nCollection, CIngestResult& result,
                                  CRollupGather& rollup, std::string& strError)
{
    const std::size_t nJobs = input.m_pJobs ? input.m_pJobs->Count() : 0;
    if (nJobs == 0)
        return true;
    std::string strSql = "INSERT INTO job(printer_id, v0, v3, v2, collection_id, v1";
    for (int n = 4; n < kHistoryFieldCount; ++n)
        strSql += ", v" + std::to_string(n);
    strSql += ", idx) VALUES($1::int8";
    for (int n = 2; n <= 4; ++n)
        strSql += ", $" + std::to_string(n) + "::bytea";
    strSql += ", $5::int8";
    for (int n = 6; n <= 28; ++n)
        strSql += ", $" + std::to_string(n) + "::bytea";
    strSql += ") ON CONFLICT DO NOTHING";
    {
        CResult prepared(PQprepare(m_pConn, "", strSql.c_str(), 0, nullptr));
        if (!prepared.Ok())
            return Fail(strError, "cannot store the jobs");
    }
    if (PQenterPipelineMode(m_pConn) != 1)
        return Fail(strError, "cannot store the jobs");
    bool bOk = true;
    CHistoryJob job;
    CParams params;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    // The jobs of a batch stay readable until their results are in: the
    // new ones go into the rollup.
    std::vector<std::size_t> batch;
    for (std::size_t nStart = 0; bOk && nStart < nJobs; nStart += kPipelineBatch) {
        const std::size_t nEnd = std::min(nJobs, nStart + kPipelineBatch);
        for (std::size_t n = nStart; n < nEnd && bOk; ++n) {
            input.m_pJobs->Get(n, job);
            if (n == 0)
                result.m_strFirstJobId = job.m_field[kHistJobId];
            if (n + 1 == nJobs)
                result.m_strLastJobId = job.m_field[kHistJobId];
            params.Clear();
            params.Int(nPrinter);
            for (std::size_t c = 0; c < kJobColumnOrder.size(); ++c) {
                if (c == 3)
                    params.Int(nCollection);
                const int nPos = kJobColumnOrder[c];
                if (!job.m_bHasInk && nPos >= kHistFirstInk)
                    params.Null();
                else
                    params.Bytes(job.m_field[static_cast<std::size_t>(nPos)]);
            }
            if (job.m_strIndex.empty())
                params.Null();
            else
                params.Bytes(job.m_strIndex);
            params.Arrays(values, lengths, formats);
            bOk = PQsendQueryPrepared(m_pConn, "", params.Count(), values.data(), lengths.data(),
                                      formats.data(), 1) == 1;
        }
        bOk = bOk && PQpipelineSync(m_pConn) == 1;
        // One result per job, each followed by a null, then the sync.
        for (std::size_t n = nStart; bOk && n < nEnd; ++n) {
            CResult res(PQgetResult(m_pConn));
            if (res.Status() != PGRES_COMMAND_OK) {
                bOk = false;
                break;
            }
            ++result.m_nJobsSeen;
            if (std::strcmp(PQcmdTuples(res.Get()), "1") == 0) {
                ++result.m_nJobsNew;
                input.m_pJobs->Get(n, job);
                rollup.Add(job);
            }
            CResult end(PQgetResult(m_pConn));
        }
        if (bOk) {
            CResult sync(PQgetResult(m_pConn));
            bOk = sync.Status() == PGRES_PIPELINE_SYNC;
        }
    }
    if (!bOk) {
        std::string strSaved;
        Fail(strSaved, "cannot store a job");
        // Drain what is left so the connection can leave pipeline mode.
        for (;;) {
            CResult res(PQgetResult(m_pConn));
            if (!res.Get()) {
                CResult next(PQgetResult(m_pConn));
                if (!next.Get())
                    break;
                if (next.Status() == PGRES_PIPELINE_SYNC)
                    continue;
            }
        }
        PQexitPipelineMode(m_pConn);
        strError = strSaved;
        return false;
    }
    if (PQexitPipelineMode(m_pConn) != 1)
        return Fail(strError, "cannot store the jobs");
    return true;
}

bool CPostgresHistory::StoreSums(std::int64_t nPrinter, const std::vector<CRollupEntry>& rows,
                                 bool bByUserAndHost, std::string& strError)
{
    const char* const pszSql =
        bByUserAndHost
            ? "INSERT INTO rollup VALUES($1::int8, $2::bytea, $3::bytea, $4::text, $5::int8, "
              "$6::int8, $7::int8, $8::int8, $9::int8) ON CONFLICT (printer_id, day, usr, host) "
              "DO UPDATE SET jobs=rollup.jobs+excluded.jobs, simplex=rollup.simplex+"
              "excluded.simplex, duplex=rollup.duplex+excluded.duplex, jams=rollup.jams+"
              "excluded.jams, print_s=rollup.print_s+excluded.print_s"
            : "INSERT INTO day_total VALUES($1::int8, $2::text, $3::int8, $4::int8, $5::int8, "
              "$6::int8, $7::int8) ON CONFLICT (printer_id, day) DO UPDATE SET jobs="
              "day_total.jobs+excluded.jobs, simplex=day_total.simplex+excluded.simplex, "
              "duplex=day_total.duplex+excluded.duplex, jams=day_total.jams+excluded.jams, "
              "print_s=day_total.print_s+excluded.print_s";
    CParams params;
    for (const CRollupEntry& row : rows) {
        const CRollupSums& sums = row.m_sums;
        params.Clear();
        params.Int(nPrinter);
        if (bByUserAndHost) {
            params.Bytes(row.m_strUser);
            params.Bytes(row.m_strHost);
        }
        params.Bytes(row.m_strDay);
        params.Int(sums.m_nJobs);
        params.Int(sums.m_sums.m_nSimplex);
        params.Int(sums.m_sums.m_nDuplex);
        params.Int(sums.m_sums.m_nJams);
        params.Int(sums.m_sums.m_nPrintSeconds);
        CResult upsert(Run(pszSql, params));
        if (!upsert.Ok())
            return Fail(strError, "cannot store the sums");
    }
    return true;
}

bool CPostgresHistory::ReadReportSums(const std::vector<std::string>& printers, ReportKey key,
                                      const std::string& strSince, const std::string& strUntil,
                                      std::vector<CReportRow>& rows, std::string& strError)
{
    rows.clear();
    // Every parameter must appear in the statement for the server to know
    // its type: each is numbered as it is used.
    CParams params;
    auto param = [&params](std::string_view strValue, const char* pszType) {
        params.Bytes(std::string(strValue));
        return "$" + std::to_string(params.Count()) + "::" + pszType;
    };
    std::string strSql = "SELECT ";
    strSql += key == ReportKey::Month ? ReportKeySql(key, "usr", param(kUnknownDay, "text"))
                                      : ReportKeySql(key, "usr", {});
    // Sums of bigint are numeric in PostgreSQL: back to bigint for reading.
    strSql += ", SUM(r.jobs)::bigint, SUM(r.simplex)::bigint, SUM(r.duplex)::bigint, "
              "SUM(r.jams)::bigint, SUM(r.print_s)::bigint FROM printer p JOIN ";
    const RollupSpan span = ReportSpan(key, strSince, strUntil);
    strSql += ReportTable(key, span);
    strSql += " r ON r.printer_id=p.id WHERE ";
    switch (span) {
    case RollupSpan::AllTime:
        strSql += "r.day=" + param(kAllTime, "text");
        break;
    case RollupSpan::AllDays:
        strSql += "r.day<>" + param(kAllTime, "text");
        break;
    case RollupSpan::Period:
        strSql +=
            "r.day>=" + param(strSince, "text") +
            " AND r.day<=" + param(strUntil.empty() ? std::string(kLastDay) : strUntil, "text") +
            " AND r.day<>" + param(kAllTime, "text") + " AND r.day<>" + param(kUnknownDay, "text");
        break;
    }
    for (std::size_t n = 0; n < printers.size(); ++n)
        strSql += (n == 0 ? " AND p.name IN (" : ",") + param(printers[n], "bytea");
    strSql += printers.empty() ? " GROUP BY 1" : ") GROUP BY 1";

    CResult select(Run(strSql.c_str(), params));
    if (!select.Ok())
        return Fail(strError, "cannot read the sums");
    for (int r = 0; r < select.Rows(); ++r) {
        CReportRow row;
        row.m_strKey = select.Bytes(r, 0);
        row.m_nJobs = select.Int(r, 1);
        row.m_nSimplex = select.Int(r, 2);
        row.m_nDuplex = select.Int(r, 3);
        row.m_nJams = select.Int(r, 4);
        row.m_nPrintSeconds = select.Int(r, 5);
        rows.push_back(std::move(row));
    }
    return true;
}

bool CPostgresHistory::ReadGaps(const std::vector<std::string>& printers,
                                std::vector<CHistoryGap>& gaps, std::string& strError)
{
    gaps.clear();
    CParams params;
    CResult select(
        Run("SELECT p.name, c.time_utc, g.after_job, g.before_job, g.first_missing, "
            "g.last_missing, g.after_time_utc FROM gap g JOIN collection c ON c.id=g.collection_id "
            "JOIN printer p ON p.id=c.printer_id ORDER BY c.id",
            params));
    if (!select.Ok())
        return Fail(strError, "cannot read the gaps");
    for (int r = 0; r < select.Rows(); ++r) {
        CHistoryGap gap;
        gap.m_strPrinter = select.Bytes(r, 0);
        if (!IsAskedFor(printers, gap.m_strPrinter))
            continue;
        gap.m_nTimeUtc = select.Int(r, 1);
        gap.m_strAfterJobId = select.Bytes(r, 2);
        gap.m_strBeforeJobId = select.Bytes(r, 3);
        if (!select.IsNull(r, 4)) {
            gap.m_nFirstMissing = select.Int(r, 4);
            gap.m_nLastMissing = select.Int(r, 5);
        }
        gap.m_nAfterTimeUtc = select.Int(r, 6);
        gaps.push_back(std::move(gap));
    }
    return true;
}

bool CPostgresHistory::ReadPrinters(std::vector<CPrinterHistory>& printers, std::string& strError)
{
    printers.clear();
    std::string strSql = "SELECT p.name, c.time_utc, c.jobs_new";
    for (int n = 28; n <= 44; ++n)
        strSql += ", c.s" + std::to_string(n);
    strSql += " FROM collection c JOIN printer p ON p.id=c.printer_id ORDER BY p.name, c.id";
    CParams params;
    CResult select(Run(strSql.c_str(), params));
    if (!select.Ok())
        return Fail(strError, "cannot read the collections");
    for (int r = 0; r < select.Rows(); ++r) {
        std::string strName = select.Bytes(r, 0);
        if (printers.empty() || printers.back().m_strName != strName) {
            printers.emplace_back();
            printers.back().m_strName = std::move(strName);
        }
        CCollectionRecord record;
        record.m_nTimeUtc = select.Int(r, 1);
        record.m_nJobsNew = select.Int(r, 2);
        for (int n = 0; n < kHistoryStatusCount; ++n)
            record.m_strStatus[static_cast<std::size_t>(n)] = select.Bytes(r, 3 + n);
        printers.back().m_nJobsHeld += record.m_nJobsNew;
        printers.back().m_collections.push_back(std::move(record));
    }
    // bytea sorts bytewise, like the SQLite file's blobs.
    return true;
}

bool CPostgresHistory::ReadJobs(const std::string& strPrinter, std::vector<CStoredJob>& jobs,
                                std::string& strError)
{
    jobs.clear();
    std::string strSql = "SELECT v0, v3, v2, v1";
    for (int n = 4; n < kHistoryFieldCount; ++n)
        strSql += ", v" + std::to_string(n);
    strSql += ", idx, c.time_utc FROM job j JOIN printer p ON p.id=j.printer_id JOIN collection c "
              "ON c.id=j.collection_id WHERE p.name=$1::bytea ORDER BY v0, v3, v2";
    CParams params;
    params.Bytes(strPrinter);
    CResult select(Run(strSql.c_str(), params));
    if (!select.Ok())
        return Fail(strError, "cannot read the jobs");
    for (int r = 0; r < select.Rows(); ++r) {
        CStoredJob job;
        job.m_strPrinter = strPrinter;
        for (std::size_t n = 0; n < kJobColumnOrder.size(); ++n) {
            if (!select.IsNull(r, static_cast<int>(n)))
                job.m_field[static_cast<std::size_t>(kJobColumnOrder[n])] =
                    select.Bytes(r, static_cast<int>(n));
        }
        if (!select.IsNull(r, 25))
            job.m_strIndex = select.Bytes(r, 25);
        job.m_nCollectionTimeUtc = select.Int(r, 26);
        jobs.push_back(std::move(job));
    }
    return true;
}

} // namespace

std::unique_ptr<CHistoryStore> OpenPostgresHistory(const std::string& strUri, std::string& strError,
                                                   bool bCreate)
{
    auto pStore = std::make_unique<CPostgresHistory>(strUri, bCreate);
    if (!pStore->Open(strError))
        return nullptr;
    return pStore;
}

} // namespace hpa
