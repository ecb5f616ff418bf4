"""Turns the instructions callgrind counted into a Google Benchmark JSON record.

callgrindcount.py OUT EVENTS BENCHMARK COUNTER: reads the total of the callgrind output file OUT,
divides it by EVENTS and prints {"benchmarks": [...]} with COUNTER for BENCHMARK, for
benchratios.py to show."""
import json
import sys


def main():
    path, events, bench, counter = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    total = None
    with open(path) as f:
        for line in f:
            if line.startswith(("totals:", "summary:")):
                total = int(line.split()[1])
    if total is None:
        print(f"callgrindcount: no total in {path}", file=sys.stderr)
        return 1
    record = {"name": bench, "run_name": bench, "run_type": "iteration", counter: total / events}
    print(json.dumps({"benchmarks": [record]}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
