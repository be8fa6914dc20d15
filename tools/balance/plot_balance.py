#!/usr/bin/env python3
"""Draws the balance report: reads balance.json (written by `velmora balance`) and writes the
pictures and index.html beside it.

    python3 tools/balance/plot_balance.py OUT/balance.json OUT

Needs python3-matplotlib (Debian); tools/install-deps.sh python3-matplotlib installs it.
"""
import html
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")  # no display: pictures only
import matplotlib.pyplot as plt  # noqa: E402

BOTS = ("planner", "random", "idle")
COLOURS = {"planner": "#2F9C95", "random": "#F08A2C", "idle": "#9C948A"}


def win_rates(report, out):
    levels = report["levels"]
    names = [row["level"] for row in levels]
    fig, ax = plt.subplots(figsize=(max(8, len(names) * 0.22), 4))
    width = 0.28
    for k, bot in enumerate(BOTS):
        rates = [row.get(bot, {}).get("winRate", 0) * 100 for row in levels]
        ax.bar([i + (k - 1) * width for i in range(len(names))], rates, width,
               label=bot, color=COLOURS[bot])
    ax.axhline(80, color=COLOURS["planner"], linestyle="--", linewidth=1)
    ax.axhline(10, color=COLOURS["random"], linestyle="--", linewidth=1)
    ax.set_xticks(range(len(names)))
    ax.set_xticklabels(names, rotation=90, fontsize=7)
    ax.set_ylabel("wins over seeds (%)")
    ax.set_ylim(0, 105)
    ax.set_title("Win rate per level")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out, "win_rate.png"), dpi=110)
    plt.close(fig)


def margins(report, out):
    levels = report["levels"]
    names = [row["level"] for row in levels]
    margin = []
    for row in levels:
        target = max(1, row.get("objective", 1))
        margin.append(100.0 * row.get("planner", {}).get("objectiveGain", 0) / target)
    fig, ax = plt.subplots(figsize=(max(8, len(names) * 0.22), 3.5))
    ax.bar(range(len(names)), margin, color=COLOURS["planner"])
    ax.axhline(100, color="#3B2A20", linewidth=1)
    ax.set_xticks(range(len(names)))
    ax.set_xticklabels(names, rotation=90, fontsize=7)
    ax.set_ylabel("objective reached (% of target)")
    ax.set_title("The planner's objective margin")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "objective_margin.png"), dpi=110)
    plt.close(fig)


def times(report, out):
    levels = report["levels"]
    names = [row["level"] for row in levels]
    fig, ax = plt.subplots(figsize=(max(8, len(names) * 0.22), 3.5))
    for bot in BOTS:
        ax.plot(range(len(names)), [row.get(bot, {}).get("playedSeconds", 0) for row in levels],
                marker="o", markersize=3, label=bot, color=COLOURS[bot])
    ax.set_xticks(range(len(names)))
    ax.set_xticklabels(names, rotation=90, fontsize=7)
    ax.set_ylabel("game seconds played")
    ax.set_title("Time per level")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out, "time_per_level.png"), dpi=110)
    plt.close(fig)


def page(report, out):
    rows = []
    for row in report["levels"]:
        cells = [html.escape(row["level"])]
        for bot in BOTS:
            b = row.get(bot, {})
            text = "%d%%" % round(100 * b.get("winRate", 0))
            if b.get("error"):
                text += " (%s)" % html.escape(b["error"])
            cells.append(text)
        cells.append("yes" if row.get("fair") else "<b>no</b>")
        rows.append("<tr>" + "".join("<td>%s</td>" % c for c in cells) + "</tr>")
    campaign = report.get("campaign")
    campaign_text = ("<p>The campaign was not played in this report.</p>" if campaign is None
                     else "<pre>%s</pre>" % html.escape(json.dumps(campaign, indent=1)))
    text = """<!doctype html>
<html><head><meta charset="utf-8"><title>Velmora Hotel: balance report</title>
<style>body{font-family:sans-serif;background:#FBF1E1;color:#3B2A20;margin:2em}
table{border-collapse:collapse}td,th{border:1px solid #B77A4A;padding:2px 8px}
img{max-width:100%%;background:white}</style></head><body>
<h1>Balance report</h1>
<p>%d levels, %d seeds each; %d miss the rule (planner wins at least 80%%, the random tapper at
most 10%% (not on the two learning levels), the idle bot never). Played in %.1f s on %d workers.</p>
<img src="win_rate.png" alt="win rate per level"><img src="objective_margin.png"
alt="objective margin"><img src="time_per_level.png" alt="time per level">
%s
<table><tr><th>level</th><th>planner</th><th>random</th><th>idle</th><th>fair</th></tr>
%s</table></body></html>
""" % (len(report["levels"]), report.get("seeds", 0), report.get("unfairLevels", 0),
       report.get("totalSeconds", 0), report.get("jobs", 0), campaign_text, "\n".join(rows))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        report = json.load(f)
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    win_rates(report, out)
    margins(report, out)
    times(report, out)
    page(report, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
