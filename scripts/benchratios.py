"""Prints the ratio of each benchmark goal from Google Benchmark JSON output.

A goal is "numerator costs at most LIMIT times baseline", both measured in the same run
(medians of the repetitions)."""
import json
import sys

GOALS = [
    # (what, numerator benchmark, baseline benchmark, limit)
    ("save of 1,000 shortcuts on the main thread vs encoding them alone",
     "BM_SaveShortcuts", "BM_EncodeShortcuts", 1.2),
    ("durable write of the store vs the same bytes written, fsynced, renamed and the folder fsynced",
     "BM_DurableWrite", "BM_WriteFsyncRenameFsyncFolder", 1.1),
    ("key-down with 10,000 shortcuts vs with 10",
     "BM_KeyDown10000Shortcuts", "BM_KeyDown10Shortcuts", 1.2),
    ("one key event through the engine, its console writing to a file, vs an input_event through a pipe",
     "BM_KeyEventThroughEngine", "BM_InputEventThroughPipe", 0.1),
    ("remapping forwarder vs bare pass-through of the same events",
     "BM_Forwarder/real_time", "BM_BarePassThrough/real_time", 1.2),
    ("lunar date and festival of a day vs ICU's Chinese-calendar fields of it",
     "BM_LunarDateAndFestival", "BM_IcuChineseFields", 2.0),
    ("the same beyond the observatory's table, where ICU answers",
     "BM_LunarDateAndFestivalBeyondTheTable", "BM_IcuChineseFieldsBeyondTheTable", 2.0),
    ("the clock card's lunar date and festival texts of a day vs ICU's fields of it",
     "BM_LunarTextsOfTheClockCard", "BM_IcuChineseFields", 2.0),
    ("lunar dates and festivals of a month grid's 42 days vs 42 single conversions",
     "BM_MonthGrid42", "BM_FortyTwoConversions", 1.0),
    ("settings sheet from request to first frame vs the same sheet with one label",
     "BM_SettingsSheetFirstFrame/iterations:20/manual_time", "BM_OneLabelSheetFirstFrame/iterations:20/manual_time", 1.5),
    ("one clock tick with the three dashboard cards, main-thread CPU, vs a bare window's text set to the time",
     "BM_ClockTickWithAllCards/iterations:100/manual_time", "BM_BareTextTick/iterations:100/manual_time", 1.5),
    ("statistics card from making to first frame with 10,000 records in range vs with 100",
     "BM_StatsCard10000Records/iterations:20/manual_time", "BM_StatsCard100Records/iterations:20/manual_time", 2.0),
    ("statistics card shown, a pick of the range to the next frame, with 10,000 records in range vs with 100",
     "BM_StatsCardRangePick10000Records/iterations:20/manual_time",
     "BM_StatsCardRangePick100Records/iterations:20/manual_time", 2.0),
    ("shortcut list sheet from request to first frame with 1,000 stored shortcuts vs with 10",
     "BM_ShortcutListSheet1000/iterations:20/manual_time", "BM_ShortcutListSheet10/iterations:20/manual_time", 1.2),
    ("main thread for one key event to its frame in the add sheet while recording vs typed into its address field",
     "BM_KeyEventWhileRecording/iterations:100/manual_time", "BM_KeyEventWithoutRecording/iterations:100/manual_time", 1.5),
    ("main thread's CPU time of one shortcut firing with 30,000 usage records stored vs with 100",
     "BM_Firing30000Records/iterations:50/manual_time", "BM_Firing100Records/iterations:50/manual_time", 1.5),
]


# (what, benchmark, counter, limit): a counter that must stay at or under its limit.
COUNTER_GOALS = [
    ("reads per batch of queued key events", "BM_TapChainReadBatch/64", "reads_per_batch", 1),
    ("writes per posted key event", "BM_PostKeyEvent", "writes_per_key_event", 1),
    ("console bytes per key event with key logging off", "BM_KeyEventThroughEngine", "console_bytes_per_key_event", 0),
    ("writes per forwarded frame", "BM_Forwarder/real_time", "writes_per_frame", 1),
    ("wakeups a second of the idle program over 10 s and more, besides those of its 5 s device refresh:"
     " the dashboard's one-second tick and the frame it draws, no more",
     "BM_IdleProgram/iterations:1", "other_wakeups_per_second", 2),
    ("main view's first frame with 100 shortcuts from process start vs a bare Qt Quick Controls window (medians, started in turn)",
     "BM_FirstFrameVsBareWindow/iterations:1", "first_frame_ratio", 1.5),
    ("main view's first frame from process start with 1,000 shortcuts vs with 10 (medians, started in turn)",
     "BM_FirstFrame1000Vs10Shortcuts/iterations:1", "first_frame_ratio", 1.2),
    ("a second start from exec to its exit vs the first start's time to its first frame (medians, in turn)",
     "BM_SecondStartVsFirstStart/iterations:1", "second_start_ratio", 0.3),
    ("resident memory with the main view shown (100 shortcuts) vs a bare Qt Quick Controls window",
     "BM_MainViewAtRest/iterations:1", "rss_ratio", 1.5),
    ("CPU time of an idle minute with the main view shown vs the bare window updating one text each second",
     "BM_MainViewAtRest/iterations:1", "idle_cpu_ratio", 1.5),
    ("CPU time of an idle minute with the empty state shown (no shortcut stored), ms: at most the peer's"
     " window at rest on this machine (0.4 s a minute)",
     "BM_EmptyStateAtRest/iterations:1", "idle_minute_cpu_ms", 400),
    ("lookups of each shown text at one language change with the settings sheet shown",
     "BM_LanguageChangeWithSheetShown/iterations:10", "lookups_per_shown_text", 1),
    ("shown texts of the settings sheet not looked up exactly once at a language change",
     "BM_LanguageChangeWithSheetShown/iterations:10", "texts_not_looked_up_once", 0),
    ("console lines of an idle minute with the three dashboard cards shown",
     "BM_IdleMinuteWithAllCards/iterations:3", "console_lines_per_idle_minute", 0),
]


# keyd's user-space instructions per key event through its pipe path and its core: a constant,
# measured outside this run, since keyd has no Debian 12 package and is not built here. It is
# estimated from the ratio once measured against it (this program's reader and engine at
# 0.62-0.81x of it) and this program's own figure then (KEYD_BASIS: the reader and engine before
# the reader's wakeup was made cheaper, GLib's dispatcher, the same stream under callgrind), taking
# the end of the range that makes the goal the stricter one (at 0.62x, keyd's would be 7,198).
KEYD_BASIS = 4463
KEYD_PIPE_AND_CORE_INSTRUCTIONS = round(KEYD_BASIS / 0.81)

# (what, benchmark, counter, constant, limit): a counter against a constant measured outside the run.
CONSTANT_GOALS = [
    ("instructions per key event of the reader and the engine, from the reader's read() through the engine's"
     f" tap (callgrind), vs keyd's pipe path plus core (a constant measured outside this run:"
     f" {KEYD_PIPE_AND_CORE_INSTRUCTIONS:,})",
     "BM_KeyEventThroughReaderAndEngine/callgrind", "reader_and_engine_instructions_per_event",
     KEYD_PIPE_AND_CORE_INSTRUCTIONS, 0.5),
]


# (what, benchmark, counter): figures shown next to the goals, with no limit of their own.
INFO = [
    ("instructions per key event of the reader, from its read() to the tap's callback (callgrind)",
     "BM_KeyEventThroughReader/callgrind", "reader_instructions_per_event"),
    ("the same on GLib's event dispatcher", "BM_KeyEventThroughReader/callgrind/glib",
     "reader_instructions_per_event"),
    ("instructions per key event of the reader and the engine on GLib's event dispatcher",
     "BM_KeyEventThroughReaderAndEngine/callgrind/glib", "reader_and_engine_instructions_per_event"),
    ("instructions per key event of the engine alone, its tap's callback called directly (callgrind)",
     "BM_KeyEventThroughEngine/callgrind", "engine_instructions_per_event"),
    ("resident memory with the main view shown, kB (the peer's window process: about 78 MB)",
     "BM_MainViewAtRest/iterations:1", "rss_kb"),
    ("the bare window's, kB", "BM_MainViewAtRest/iterations:1", "bare_window_rss_kb"),
    ("main view's first frame from process start, ms", "BM_FirstFrameVsBareWindow/iterations:1", "first_frame_ms"),
    ("the bare window's, ms", "BM_FirstFrameVsBareWindow/iterations:1", "baseline_first_frame_ms"),
    ("CPU time of an idle minute with the main view shown, ms", "BM_MainViewAtRest/iterations:1",
     "idle_minute_cpu_ms"),
    ("the bare window's, ms", "BM_MainViewAtRest/iterations:1", "bare_window_idle_minute_cpu_ms"),
    ("span the idle program's other wakeups were counted over, s", "BM_IdleProgram/iterations:1",
     "other_wakeups_span_s"),
    ("ticks of the 5 s device refresh in that time", "BM_IdleProgram/iterations:1", "refresh_ticks"),
    ("wakeups of those ticks and the work they start (the device state needs them)",
     "BM_IdleProgram/iterations:1", "refresh_timer_wakeups"),
]


def counters(paths):
    found = {}
    for path in paths:
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                    continue
                name = b.get("run_name", b["name"])
                for key, value in b.items():
                    if isinstance(value, (int, float)):
                        found.setdefault(name, {})[key] = value
    return found


def medians(paths):
    times = {}
    for path in paths:
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("aggregate_name") == "median":
                    times[b["run_name"]] = b["real_time"]
    return times


def contexts(paths):
    """The renderer each program that drew says it took."""
    seen = {}
    for path in paths:
        with open(path) as f:
            renderer = json.load(f).get("context", {}).get("renderer")
        if renderer:
            seen[path.rsplit("/", 1)[-1].removesuffix(".json")] = renderer
    return seen


def main():
    times = medians(sys.argv[1:])
    over = []
    missing = []
    for program, renderer in sorted(contexts(sys.argv[1:]).items()):
        print(f"renderer {program}: {renderer}")
    for what, num, base, limit in GOALS:
        if num not in times or base not in times:
            print(f"?    {what}: missing {num} or {base}")
            missing.append(what)
            continue
        ratio = times[num] / times[base]
        ok = ratio <= limit
        if not ok:
            over.append(what)
        print(f"{'ok ' if ok else 'OVER'} {what}: {ratio:.3f}x (goal <= {limit}x)")
    found = counters(sys.argv[1:])
    for what, bench, counter, limit in COUNTER_GOALS:
        value = found.get(bench, {}).get(counter)
        if value is None:
            print(f"?    {what}: missing {bench} {counter}")
            missing.append(what)
            continue
        ok = value <= limit
        if not ok:
            over.append(what)
        print(f"{'ok ' if ok else 'OVER'} {what}: {value:g} (goal <= {limit})")
    for what, bench, counter, constant, limit in CONSTANT_GOALS:
        value = found.get(bench, {}).get(counter)
        if value is None:
            print(f"?    {what}: missing {bench} {counter}")
            missing.append(what)
            continue
        ratio = value / constant
        ok = ratio <= limit
        if not ok:
            over.append(what)
        print(f"{'ok ' if ok else 'OVER'} {what}: {value:g}, {ratio:.3f}x (goal <= {limit}x)")
    for what, bench, counter in INFO:
        value = found.get(bench, {}).get(counter)
        print(f"info {what}: {'missing' if value is None else f'{value:g}'}")
    for key, value in sorted(found.get("BM_IdleProgram/iterations:1", {}).items()):
        if key.startswith("other_wakeups_per_second["):
            print(f"info other wakeups a second of the idle program, thread {key[key.index('[') + 1:-1]}: {value:g}")
    for what in over:
        print(f"goal over: {what}", file=sys.stderr)
    for what in missing:
        print(f"goal not measured: {what}", file=sys.stderr)
    return 1 if over or missing else 0


if __name__ == "__main__":
    sys.exit(main())
