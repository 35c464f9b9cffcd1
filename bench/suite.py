#!/usr/bin/python3
"""The performance suite behind bench/run.sh.

Generates accounting sets with hpa-printer-sim, then measures every step a
big set goes through, each beside its reference command, in one run. Two
kinds of set: "generated" (the generator's defaults: LF line ends, the fields
of every job in one fixed order) and "log-like" (CR LF line ends and every
job listing its fields in an order of its own, as logs of other printers do;
both kinds have every field and one to three index lines after most jobs).
The log-like set goes through decode and the document steps:

  decode    hpactl decode (status, dictionary, paper, job file into the grids,
            column widths fitted), whole process; reference: wc -l JOB.tmp
  memory    peak RSS of hpactl decode; store bytes per text-only cell
  document  .hpa save, .hpa load, CSV export of the job grid (bench_document)
  fetch     hpactl fetch from hpa-printer-sim on loopback; reference: curl
            fetching the same four files in active mode + hpactl decode
  desktop   opening the .hpa and painting (bench_desktop_qt, when built)
  grid      the grid control alone on a million rows: layout, hit testing,
            paging, painting a full-HD cell area (bench_grid, bench_grid_paint)

Every timed command runs REPEAT times; the tables give medians. The results
replace the part of docs/PERFORMANCE.md between its two result markers.
"""
import argparse
import datetime
import json
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

BEGIN_MARK = "<!-- results:begin (written by bench/run.sh) -->"
END_MARK = "<!-- results:end -->"

MASKS = {
    "default": None,  # the program's defaults (no profile: a fresh config dir)
    "all": ("1" * 27, "1" * 6, "1" * 17),
}

SETS = {
    "generated": [],
    "log-like": ["--crlf", "--mixed-order"],
}

# Targets for the 1,000,000-job set with default masks (seconds unless noted).
TARGET_DECODE = 2.0
# On the log-like set: hpactl decode, and hpactl export of its saved
# document (load + CSV), each a whole process, judged by CPU time.
TARGET_LOG_DECODE_CPU = 1.6
TARGET_LOG_EXPORT_CPU = 1.5
TARGET_RSS_BYTES = 1 << 30
TARGET_BYTES_PER_CELL = 96
TARGET_DOCUMENT = 1.0
TARGET_FETCH_RATIO = 1.15
TARGET_OPEN_PAINT = 2.5
TARGET_PAGE_DOWN_MS = 4.0
TARGET_FREEZE_MS = 100.0
# The grid control on a million uniform rows: layout and hit testing cost
# microseconds whatever the row count; a full-HD cell area paints in 8 ms.
TARGET_GRID_STEP_US = 10.0
TARGET_GRID_PAINT_MS = 8.0


class Suite:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build_dir)
        self.data = os.path.abspath(args.data_dir)
        self.hpactl = os.path.join(self.build, "hpactl")
        self.sim = os.path.join(self.build, "hpa-printer-sim")
        self.env = dict(os.environ)
        self.env["QT_QPA_PLATFORM"] = "offscreen"
        # No stored masks or host history: every run starts from the defaults.
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.data, "config")
        self.rows = []  # (section, step, set, masks, figure, reference, ratio, target, met)
        self.notes = []
        self.decode_wall = {}
        self.loads = []
        self.set_kind = "generated"

    # ---- running and timing ------------------------------------------------------

    def timed(self, cmd, cwd=None, env=None):
        """Runs cmd under /usr/bin/time; wall (perf_counter), max RSS, user, sys."""
        with tempfile.NamedTemporaryFile("r", suffix=".time") as tf:
            full = ["/usr/bin/time", "-f", "%M %U %S", "-o", tf.name] + cmd
            start = time.perf_counter()
            proc = subprocess.run(full, cwd=cwd, env=env or self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            wall = time.perf_counter() - start
            if proc.returncode != 0:
                raise RuntimeError("%s failed (%d): %s" % (" ".join(cmd), proc.returncode,
                                                           proc.stderr.decode(errors="replace")[-2000:]))
            rss_kb, user, sys_ = tf.read().split()[-3:]
        return {"wall": wall, "rss": int(rss_kb) * 1024, "user": float(user), "sys": float(sys_)}

    def repeat(self, cmd, cwd=None, env=None, before=None):
        runs = []
        for _ in range(self.args.repeat):
            if before:
                before()
            runs.append(self.timed(cmd, cwd, env))
        return runs

    def note_load(self, when):
        self.loads.append((when, os.getloadavg()))

    # ---- the sets --------------------------------------------------------------------

    def generate(self, jobs, kind="generated"):
        """A set of `jobs` jobs: the simulator's files and a working directory."""
        root = os.path.join(self.data, "set-%d" % jobs if kind == "generated"
                            else "set-%d-%s" % (jobs, kind))
        stamp = os.path.join(root, "generated")
        if not os.path.exists(stamp):
            shutil.rmtree(root, ignore_errors=True)
            os.makedirs(root)
            subprocess.run([self.sim, "--generate", os.path.join(root, "printer"),
                            "--jobs", str(jobs)] + SETS[kind], check=True,
                           stdout=subprocess.DEVNULL)
            work = os.path.join(root, "work")
            os.makedirs(work)
            printer = os.path.join(root, "printer")
            for src, dst in (("acc.sta", "STA.tmp"), ("acc.dic", "DIC.tmp"),
                             ("acc.pap", "PAP.tmp"), ("acc1.job", "JOB.tmp")):
                shutil.copyfile(os.path.join(printer, src), os.path.join(work, dst))
            open(stamp, "w").close()
        return root

    def mask_args(self, masks):
        m = MASKS[masks]
        if m is None:
            return []
        return ["--job-mask", m[0], "--paper-mask", m[1], "--status-mask", m[2]]

    # ---- the steps --------------------------------------------------------------------

    def add(self, section, step, jobs, masks, figure, reference="", ratio="", target="", met=None):
        self.rows.append((section, step, self.set_kind, jobs, masks, figure, reference, ratio,
                          target, met))

    def measure_decode(self, jobs, root, masks):
        work = os.path.join(root, "work")
        wc = self.repeat(["wc", "-l", os.path.join(work, "JOB.tmp")])
        runs = self.repeat([self.hpactl, "decode", work] + self.mask_args(masks))
        t = med(runs, "wall")
        self.decode_wall[(jobs, masks)] = t
        t_wc = med(wc, "wall")
        rss = max(r["rss"] for r in runs)
        key = jobs == 1000000 and masks == "default"
        log_key = key and self.set_kind == "log-like"
        key = key and not log_key
        cpu = med(runs, "user") + med(runs, "sys")
        self.add("decode", "hpactl decode (wall)", jobs, masks, secs(t),
                 "wc -l JOB.tmp %s" % secs(t_wc), "%.1f x wc" % (t / t_wc),
                 "<= %.1f s" % TARGET_DECODE if key else "", t <= TARGET_DECODE if key else None)
        self.add("decode", "hpactl decode (user + sys CPU)", jobs, masks, secs(cpu), "", "",
                 "<= %.1f s" % TARGET_LOG_DECODE_CPU if log_key else "",
                 cpu <= TARGET_LOG_DECODE_CPU if log_key else None)
        self.add("memory", "hpactl decode peak RSS", jobs, masks, mib(rss), "", "",
                 "<= 1024 MiB" if key else "", rss <= TARGET_RSS_BYTES if key else None)

    def measure_cli_document(self, jobs, root, masks):
        """hpactl's own document commands, whole processes, when it has them."""
        helptext = subprocess.run([self.hpactl, "--help"], env=self.env, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT).stdout.decode(errors="replace")
        if "--save" not in helptext or "export FILE.hpa" not in helptext:
            self.notes.append("hpactl has no --save or export command: no whole-process "
                              "document figures.")
            return
        work = os.path.join(root, "work")
        out = os.path.join(root, "out-" + masks)
        os.makedirs(out, exist_ok=True)
        hpa = os.path.join(out, "cli.hpa")
        t_decode = self.decode_wall[(jobs, masks)]
        save = self.repeat([self.hpactl, "decode", work, "--save", hpa] + self.mask_args(masks))
        export = self.repeat([self.hpactl, "export", hpa, "--kind", "job", "--output",
                              os.path.join(out, "cli.csv")])
        self.add("document", "hpactl decode --save (desktop font widths + .hpa)", jobs, masks,
                 secs(med(save, "wall")), "hpactl decode %s" % secs(t_decode),
                 "+%s" % secs(med(save, "wall") - t_decode))
        self.add("document", "hpactl export FILE.hpa --kind job (load + CSV)", jobs, masks,
                 secs(med(export, "wall")), "", "", "", None)
        cpu = med(export, "user") + med(export, "sys")
        log_key = jobs == 1000000 and masks == "default" and self.set_kind == "log-like"
        self.add("document", "hpactl export FILE.hpa --kind job (user + sys CPU)", jobs, masks,
                 secs(cpu), "", "", "<= %.1f s" % TARGET_LOG_EXPORT_CPU if log_key else "",
                 cpu <= TARGET_LOG_EXPORT_CPU if log_key else None)

    def measure_document(self, jobs, root, masks):
        exe = os.path.join(self.build, "bench", "bench_document")
        if not os.path.exists(exe):
            self.notes.append("bench_document was not built: no document figures.")
            return
        out = os.path.join(root, "out-" + masks)
        os.makedirs(out, exist_ok=True)
        env = dict(self.env, HPA_BENCH_SET=os.path.join(root, "work"), HPA_BENCH_MASKS=masks,
                   HPA_BENCH_OUT=out)
        res = run_gbench(exe, env, self.args.repeat)
        key = jobs == 1000000 and masks == "default"
        decode = res.get("BM_Decode")
        if decode:
            self.add("decode", "in-process decode (bench_document)", jobs, masks,
                     secs(decode["real"]))
            cells = decode["counters"].get("cells", 0)
            bpc = decode["counters"].get("store_bytes_per_cell", 0)
            self.add("memory", "store bytes per text-only cell (%d cells)" % cells, jobs, masks,
                     "%.1f B" % bpc, "", "", "<= %d B" % TARGET_BYTES_PER_CELL if key else "",
                     bpc <= TARGET_BYTES_PER_CELL if key else None)
        for name, step in (("BM_SaveHpa", ".hpa save"), ("BM_LoadHpa", ".hpa load"),
                           ("BM_ExportCsv", "CSV export (job grid)")):
            r = res.get(name)
            if not r:
                continue
            size = r["counters"].get("file_bytes")
            label = step + (" (%s)" % mib(size) if size else "")
            self.add("document", label, jobs, masks, secs(r["real"]), "", "",
                     "<= %.1f s" % TARGET_DOCUMENT if key else "",
                     r["real"] <= TARGET_DOCUMENT if key else None)

    def measure_fetch(self, jobs, root):
        printer = os.path.join(root, "printer")
        sim_out = os.path.join(root, "sim.out")
        with open(sim_out, "w") as out:
            sim = subprocess.Popen([self.sim, "--listen", "127.0.0.1:0", "--root", printer,
                                    "--user", "bench", "--password", "bench"],
                                   stdout=out, stderr=subprocess.DEVNULL)
        try:
            port = None
            for _ in range(100):
                m = re.search(r"listening on 127\.0\.0\.1:(\d+)", open(sim_out).read())
                if m:
                    port = m.group(1)
                    break
                time.sleep(0.1)
            if not port:
                raise RuntimeError("hpa-printer-sim did not start")
            curl_dir = os.path.join(root, "curl")
            fetch_dir = os.path.join(root, "fetch")
            for d in (curl_dir, fetch_dir):
                shutil.rmtree(d, ignore_errors=True)
                os.makedirs(d)
            base = "ftp://bench:bench@127.0.0.1:%s/SYS:/admin/" % port
            curl = ["curl", "-s", "-S", "--ftp-port", "127.0.0.1"]
            for remote, local in (("acc.sta", "STA.tmp"), ("acc.dic", "DIC.tmp"),
                                  ("acc.pap", "PAP.tmp"), ("acc1.job", "JOB.tmp")):
                curl += [base + remote, "-o", os.path.join(curl_dir, local)]
            fetch = [self.hpactl, "fetch", "127.0.0.1:%s" % port, "--user", "bench",
                     "--password", "bench", "--workdir", fetch_dir, "--quiet"]
            t_curl, t_decode, t_fetch = [], [], []
            # Interleaved, so a change of load hits the fetch and its reference alike.
            for _ in range(self.args.repeat):
                t_curl.append(self.timed(curl)["wall"])
                t_decode.append(self.timed([self.hpactl, "decode", curl_dir])["wall"])
                t_fetch.append(self.timed(fetch)["wall"])
            ref = [c + d for c, d in zip(t_curl, t_decode)]
            ratio = statistics.median(f / r for f, r in zip(t_fetch, ref))
            key = jobs == 1000000
            self.add("fetch", "hpactl fetch, loopback (default masks)", jobs, "default",
                     secs(statistics.median(t_fetch)),
                     "curl %s + decode %s = %s" % (secs(statistics.median(t_curl)),
                                                   secs(statistics.median(t_decode)),
                                                   secs(statistics.median(ref))),
                     "%.2f x ref" % ratio, "<= %.2f x" % TARGET_FETCH_RATIO if key else "",
                     ratio <= TARGET_FETCH_RATIO if key else None)
        finally:
            sim.send_signal(signal.SIGTERM)
            try:
                sim.wait(10)
            except subprocess.TimeoutExpired:
                sim.kill()

    def measure_desktop(self, jobs, root):
        exe = os.path.join(self.build, "bench", "bench_desktop_qt")
        if not os.path.exists(exe):
            self.notes.append("bench_desktop_qt was not built: no desktop figures.")
            return
        hpa = os.path.join(root, "out-default", "bench.hpa")
        if not os.path.exists(hpa):
            self.notes.append("no .hpa file for the desktop benchmark (run the document step).")
            return
        env = dict(self.env, HPA_BENCH_HPA=hpa)
        res = run_gbench(exe, env, self.args.repeat)
        key = jobs == 1000000
        for name, r in sorted(res.items()):
            c = r["counters"]
            label = DESKTOP_LABELS.get(name, name)
            if name == "BM_OpenAndPaintFirstScreen":
                self.add("desktop", label, jobs, "default", secs(r["real"]), "", "",
                         "<= %.1f s" % TARGET_OPEN_PAINT if key else "",
                         r["real"] <= TARGET_OPEN_PAINT if key else None)
            elif name == "BM_PageDownPaint":
                ms = r["real"] * 1000
                self.add("desktop", label, jobs, "default", "%.2f ms" % ms, "", "",
                         "<= %.0f ms" % TARGET_PAGE_DOWN_MS if key else "",
                         ms <= TARGET_PAGE_DOWN_MS if key else None)
            elif "longest_ms" in c:
                self.add("desktop", label, jobs, "default", "%.1f ms" % c["longest_ms"], "",
                         "", "<= %.0f ms" % TARGET_FREEZE_MS if key else "",
                         c["longest_ms"] <= TARGET_FREEZE_MS if key else None)
                for op, ms in sorted(c.items()):
                    if op.endswith("_total_ms"):
                        self.add("desktop", "  whole operation (window painting meanwhile): " +
                                 op[:-9].replace("_", " "), jobs, "default", "%.1f ms" % ms)
                    elif op.endswith("_ms") and op != "longest_ms":
                        self.add("desktop", "  UI thread frozen: " + op[:-3].replace("_", " "),
                                 jobs, "default", "%.1f ms" % ms)
            else:
                self.add("desktop", label, jobs, "default", secs(r["real"]))

    def measure_grid(self):
        grid = {}
        for name in ("bench_grid", "bench_grid_paint"):
            exe = os.path.join(self.build, "bench", name)
            if not os.path.exists(exe):
                self.notes.append("%s was not built: no grid figures from it." % name)
                continue
            grid.update(run_gbench(exe, self.env, self.args.repeat))
        million = 1000000

        def step(key, label):
            r = grid.get(key)
            if r:
                us = r["real"] * 1e6
                self.add("grid", label, million, "-", "%.2f us" % us, "", "",
                         "<= %.0f us" % TARGET_GRID_STEP_US, us <= TARGET_GRID_STEP_US)

        step("BM_MaxTopRowMillion", "grid: maximum top row, 1,000,000 uniform rows")
        step("BM_CellRectAndHitTestMillion", "grid: GetCellRect + GetCellFromPoint")
        step("BM_PageDownMillion", "grid: page down (current cell move)")
        step("BM_ScrollOneRowMillion", "grid: scroll by one row")
        for arg, where in (("0", "top"), ("500000", "row 500,000")):
            r = grid.get("BM_PaintFullCellArea/" + arg)
            if r:
                ms = r["real"] * 1000
                self.add("grid", "grid: paint a 1920x1080 cell area off-screen (%s)" % where,
                         million, "-", "%.2f ms" % ms, "", "", "<= %.0f ms" % TARGET_GRID_PAINT_MS,
                         ms <= TARGET_GRID_PAINT_MS)
        r = grid.get("BM_ScrollOneRowUpdate")
        if r:
            self.add("grid", "grid: scroll one row and update the retained pixels", million, "-",
                     "%.1f us" % (r["real"] * 1e6))
        r = grid.get("BM_HeapPerCell/1000000")
        if r:
            c = r["counters"]
            self.add("grid", "grid: heap bytes per text-only cell (malloc, 28 M cells)", million,
                     "-", "%.1f B" % c.get("heap_bytes_per_cell", 0), "", "",
                     "<= %d B" % TARGET_BYTES_PER_CELL,
                     c.get("heap_bytes_per_cell", 0) <= TARGET_BYTES_PER_CELL)
        for arg, how in (("0", "Qt font metrics"), ("1", "fixed advances")):
            r = grid.get("BM_FitColumnWidthsMillion/" + arg)
            if r:
                self.add("grid", "grid: FitColumnWidths over 1,000,000 stored rows (%s)" % how,
                         million, "-", secs(r["real"]))

    # ---- the run --------------------------------------------------------------------------

    def run(self):
        os.makedirs(self.data, exist_ok=True)
        self.note_load("start")
        for jobs in self.args.jobs:
            self.set_kind = "log-like"
            root = self.generate(jobs, self.set_kind)
            for masks in ("default", "all"):
                print("== %d jobs, log-like set, %s masks: decode" % (jobs, masks), flush=True)
                self.measure_decode(jobs, root, masks)
                self.measure_cli_document(jobs, root, masks)
            self.set_kind = "generated"
            root = self.generate(jobs)
            for masks in ("default", "all"):
                print("== %d jobs, %s masks: decode" % (jobs, masks), flush=True)
                self.measure_decode(jobs, root, masks)
                print("== %d jobs, %s masks: document" % (jobs, masks), flush=True)
                self.measure_document(jobs, root, masks)
                self.measure_cli_document(jobs, root, masks)
            print("== %d jobs: fetch" % jobs, flush=True)
            self.measure_fetch(jobs, root)
            print("== %d jobs: desktop" % jobs, flush=True)
            self.measure_desktop(jobs, root)
            self.note_load("after %d jobs" % jobs)
        print("== grid control", flush=True)
        self.set_kind = "-"
        self.measure_grid()
        self.note_load("after the grid")
        return self.report()

    def report(self):
        lines = [BEGIN_MARK, ""]
        lines.append("Measured by `bench/run.sh` on %s." % datetime.datetime.now().astimezone()
                     .strftime("%Y-%m-%d %H:%M %Z"))
        lines.append("")
        lines.append("- Machine: %s" % machine())
        lines.append("- Commit: `%s`" % commit())
        lines.append("- Load average (1, 5, 15 min): " + "; ".join(
            "%s %.2f, %.2f, %.2f" % (w, *l) for w, l in self.loads))
        lines.append("- Each figure is the median of %d runs (wall clock)." % self.args.repeat)
        lines.append("")
        lines.append("| Step | Set | Jobs | Masks | Median | Reference (median) | Ratio | Target"
                     " | Met |")
        lines.append("|---|---|---:|---|---:|---|---:|---|---|")
        for section, step, kind, jobs, masks, figure, ref, ratio, target, met in self.rows:
            mark = "" if met is None else ("yes" if met else "**no**")
            lines.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
                step, kind, "{:,}".format(jobs), masks, figure, ref, ratio, target, mark))
        if self.notes:
            lines.append("")
            lines.extend("- " + n for n in dict.fromkeys(self.notes))
        lines.append("")
        lines.append(END_MARK)
        block = "\n".join(lines)
        print(block)
        path = self.args.output
        if path:
            text = open(path).read() if os.path.exists(path) else ""
            if BEGIN_MARK in text and END_MARK in text:
                head, rest = text.split(BEGIN_MARK, 1)
                tail = rest.split(END_MARK, 1)[1]
                text = head + block + tail
            else:
                text = text + ("\n" if text else "") + block + "\n"
            with open(path, "w") as f:
                f.write(text)
            print("results written to %s" % path)
        return 0


DESKTOP_LABELS = {
    "BM_OpenAndPaintFirstScreen": "desktop: open the .hpa, paint the first screen",
    "BM_ShowJobGrid": "desktop: show the job grid and paint it",
    "BM_PageDownPaint": "desktop: page down in the job grid (key + paint)",
    "BM_UiThreadBusy": "desktop: longest UI-thread freeze of an operation (below)",
}


def run_gbench(exe, env, repeat):
    """Runs a Google Benchmark executable; median real time (s) and counters per benchmark."""
    cmd = [exe, "--benchmark_format=json", "--benchmark_repetitions=%d" % repeat,
           "--benchmark_report_aggregates_only=true"]
    proc = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        raise RuntimeError("%s failed: %s" % (exe, proc.stderr.decode(errors="replace")[-2000:]))
    data = json.loads(proc.stdout)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    res = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            raise RuntimeError("%s: %s" % (b["name"], b.get("error_message")))
        # One repetition has no aggregates: its single run is the median.
        if b.get("aggregate_name", "median" if repeat == 1 else "") != "median":
            continue
        # "BM_X/100000/iterations:1/manual_time" is "BM_X/100000": the name
        # and its arguments, without how it was run.
        name = "/".join(part for part in b["run_name"].split("/")
                        if not part.startswith(("iterations:", "repeats:"))
                        and part not in ("manual_time", "real_time"))
        counters = {k: v for k, v in b.items() if isinstance(v, (int, float)) and k not in (
            "real_time", "cpu_time", "iterations", "repetitions", "repetition_index", "threads",
            "family_index", "per_family_instance_index")}
        res[name] = {"real": b["real_time"] * scale[b["time_unit"]],
                     "cpu": b["cpu_time"] * scale[b["time_unit"]], "counters": counters}
    return res


def med(runs, key):
    return statistics.median(r[key] for r in runs)


def secs(t):
    return "%.3f s" % t


def mib(n):
    return "%.0f MiB" % (n / 1048576.0)


def machine():
    model = platform.processor() or platform.machine()
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    mem = ""
    try:
        for line in open("/proc/meminfo"):
            if line.startswith("MemTotal"):
                mem = ", %.0f GiB RAM" % (int(line.split()[1]) / 1048576.0)
    except OSError:
        pass
    return "%s, %d CPUs%s, %s %s" % (model, os.cpu_count() or 0, mem, platform.system(),
                                     platform.release())


def commit():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        rev = subprocess.run(["git", "-C", root, "rev-parse", "--short=12", "HEAD"],
                             stdout=subprocess.PIPE, check=True).stdout.decode().strip()
        dirty = subprocess.run(["git", "-C", root, "status", "--porcelain", "--untracked-files=no"],
                               stdout=subprocess.PIPE, check=True).stdout.decode().strip()
        return rev + (" (with uncommitted changes in the checkout)" if dirty else "")
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build-dir", required=True)
    p.add_argument("--data-dir", required=True)
    p.add_argument("--jobs", type=int, nargs="+", default=[100000, 1000000])
    p.add_argument("--repeat", type=int, default=5)
    p.add_argument("--output", default="", help="Markdown file to put the results into")
    return Suite(p.parse_args()).run()


if __name__ == "__main__":
    sys.exit(main())
