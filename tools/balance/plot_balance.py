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


def campaign_coins(report, out):
    """The campaign's coins held at each level's first start against the upgrade prices: what it
    bought there, the cheapest upgrade on offer and what the level's recommended upgrades it
    lacked would have cost."""
    campaign = report.get("campaign")
    if not campaign or not campaign.get("levels"):
        return False
    levels = campaign["levels"]
    names = [row["level"] for row in levels]
    index = {name: i for i, name in enumerate(names)}
    fig, ax = plt.subplots(figsize=(max(8, len(names) * 0.22), 4))
    ax.plot(range(len(names)), [row.get("coinsBefore", 0) for row in levels], marker="o",
            markersize=3, color="#E0A526", label="coins held at the first start")
    ax.plot(range(len(names)), [row.get("cheapestUpgrade", 0) for row in levels],
            linestyle="--", linewidth=1, color="#9C948A", label="cheapest upgrade on offer")
    needed = [(i, row.get("recommendedPrice", 0)) for i, row in enumerate(levels)
              if row.get("recommendedPrice", 0) > 0]
    if needed:
        ax.scatter([i for i, _ in needed], [p for _, p in needed], marker="x", color="#C0392B",
                   label="recommended upgrades lacked", zorder=3)
    bought = [(index[u["level"]], u["price"], u.get("recommended", False))
              for u in campaign.get("upgrades", []) if u.get("level") in index]
    for recommended, colour, label in ((True, "#2F9C95", "bought (recommended)"),
                                       (False, "#7B6CB0", "bought (other)")):
        points = [(i, p) for i, p, r in bought if r == recommended]
        if points:
            ax.scatter([i for i, _ in points], [p for _, p in points], s=14, color=colour,
                       label=label, zorder=3)
    ax.set_xticks(range(len(names)))
    ax.set_xticklabels(names, rotation=90, fontsize=7)
    ax.set_ylabel("coins")
    ax.set_title("The campaign's coins against the upgrade prices")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "campaign_coins.png"), dpi=110)
    plt.close(fig)
    return True


def campaign_summary(campaign):
    if campaign is None:
        return "<p>The campaign was not played in this report.</p>"
    ending = ("every level won" if campaign.get("finished")
              else "stopped: %s" % html.escape(str(campaign.get("stuck") or "as asked")))
    lost = ["%s (%d lost)" % (html.escape(row["level"]), row["losses"])
            for row in campaign.get("levels", []) if row.get("losses", 0) > 0]
    return ("<h2>Campaign</h2><p>From a fresh save through the lobby: %d of %d levels won in %d "
            "attempts, %d upgrades bought for %d coins, %.1f hours of waiting for upgrades and "
            "hearts; %s. Played in %.1f s.</p><p>Levels lost on the way: %s</p>"
            '<img src="campaign_coins.png" alt="campaign coins against upgrade prices">' % (
                campaign.get("wins", 0), campaign.get("totalLevels", 0),
                campaign.get("attempts", 0), campaign.get("upgradesBought", 0),
                campaign.get("coinsSpent", 0), campaign.get("waitedHours", 0), ending,
                campaign.get("seconds", 0), ", ".join(lost) or "none"))


def upgrades_text(report):
    text = report.get("upgrades", "recommended")
    fallback = report.get("recommendedUpgradeLevels") or []
    if fallback:
        text += " (the campaign stopped before %s: %d levels with the recommended ones)" % (
            fallback[0], len(fallback))
    return text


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
    campaign_text = campaign_summary(report.get("campaign"))
    text = """<!doctype html>
<html><head><meta charset="utf-8"><title>Velmora Hotel: balance report</title>
<style>body{font-family:sans-serif;background:#FBF1E1;color:#3B2A20;margin:2em}
table{border-collapse:collapse}td,th{border:1px solid #B77A4A;padding:2px 8px}
img{max-width:100%%;background:white}</style></head><body>
<h1>Balance report</h1>
<p>%d levels, %d seeds each; %d miss the rule (planner wins at least 80%%, the random tapper at
most 10%% (not on the two learning levels), the idle bot never), each bot playing with the
upgrades: %s. Played in %.1f s on %d workers.</p>
<img src="win_rate.png" alt="win rate per level"><img src="objective_margin.png"
alt="objective margin"><img src="time_per_level.png" alt="time per level">
%s
<table><tr><th>level</th><th>planner</th><th>random</th><th>idle</th><th>fair</th></tr>
%s</table></body></html>
""" % (len(report["levels"]), report.get("seeds", 0), report.get("unfairLevels", 0),
       html.escape(upgrades_text(report)), report.get("totalSeconds", 0), report.get("jobs", 0), campaign_text, "\n".join(rows))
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
    campaign_coins(report, out)
    page(report, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
