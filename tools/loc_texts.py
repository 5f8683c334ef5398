#!/usr/bin/env python3
"""Upkeep of assets/data/LocalLanguageSD.json, the translation table.

  loc_texts.py extract DOC.md...        the double-quoted Chinese texts of the documents that reach the
                                        screen, one per line (log lines, report and ad names left out)
  loc_texts.py build ROWS.tsv OUT.json  writes the table from tab-separated rows
                                        (chinese, english, tw, japanese, korean)
  loc_texts.py check TABLE.json [DOC.md...]
                                        checks the table; with documents, also that each of their shown
                                        texts has a row
  loc_texts.py data TABLE.json DATA_DIR the Chinese texts of the other tables in DATA_DIR without a row

Rows are written longest Chinese text first, so that in a composed text a long phrase is translated
before a shorter text inside it. Ids are the row positions from 1.
"""
import json
import re
import sys

COLUMNS = ["chinese", "english", "tw", "japanese", "korean"]

# A double-quoted text holding Han characters or CJK / full-width punctuation.
QUOTED = re.compile(r'"([^"\n]*[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef][^"\n]*)"')

# Texts that never reach the screen.
LOG_ONLY = {
    "点击失败  logOut=", "连续登陆", "开启音效", "关闭音效", "开启音乐", "关闭音乐", "累购 关闭",
    "大于十天", "数据没有变更", "找不到任务数据", "有新邮件通知", "领取邮件", "购买金币",
    "累积充值 ： 活动暂未开放", "累积充值 ： 时间过期", "累积充值 ： 倒计时", "累购时间 倒计时 时间过期",
    "累购时间 ： 倒计时", "累购  活动未开放", "已有公会", "公会id = 0", "有新成员 申请 加入公会",
    "已经加入公会", "查找公会", "查看申请列表", "5这种宝箱没有解锁功能",
}
# Tutorial step reports, ad placements, ad sources and rewards, start-of-play modes: sent, not shown.
REPORT_NAMES = {
    "完成对战战斗", "完成点击对战模式", "完成点击快速匹配", "完成四次点击召唤", "完成拖拽合成",
    "完成切换英雄页面", "完成英雄替换", "完成英雄升级", "进入协作模式", "激励视频", "商店刷新", "重置",
    "开宝箱加速", "加速", "任务刷新", "任务翻倍", "多倍奖励", "竞技场复活", "竞技场选英雄", "级奖励翻倍",
    "对战翻倍", "商店得钥匙", "宝箱加速", "随机竞技场刷新英雄", "缩短时间", "协同", "增加次数", "宝箱",
    "减少时间", "刷新任务", "任务", "刷新", "任务双倍奖励", "转盘", "随机奖励", "转盘广告", "抽奖",
    "刷新商店", "商店广告宝箱", "礼包刷新", "限购奖励", "刷新英雄", "加次数", "协同扫荡", "扫荡",
    "随机竞技场",
}
# Single characters that are filtered or glued to a price, not texts.
SYMBOLS = {"！", "￥"}

EXCLUDED = LOG_ONLY | REPORT_NAMES | SYMBOLS

HAN = re.compile(r"[\u4e00-\u9fff]")
# Pieces of a text that every translation keeps: numbers, Latin words, ellipses and ASCII punctuation.
FORMAT_PIECE = re.compile(r"[0-9]+|[A-Za-z]+\.?|\.\.\.|[!~,()]")


def extract(docs):
    seen = []
    for doc in docs:
        with open(doc, encoding="utf-8") as f:
            for line in f:
                for m in QUOTED.finditer(line):
                    text = m.group(1)
                    if text not in EXCLUDED and text not in seen:
                        seen.append(text)
    return seen


def ordered(rows):
    # Longest first; equal lengths keep their order.
    return sorted(rows, key=lambda r: -len(r["chinese"]))


def build(tsv, out):
    rows = []
    with open(tsv, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) != len(COLUMNS):
                sys.exit(f"{tsv}:{n}: {len(cells)} cells, expected {len(COLUMNS)}")
            rows.append(dict(zip(COLUMNS, cells)))
    table = [{"id": i, **r} for i, r in enumerate(ordered(rows), 1)]
    with open(out, "w", encoding="utf-8") as f:
        f.write("[\n")
        f.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in table))
        f.write("\n]\n")
    return check(out, [])


def edge_space(text):
    return (text[: len(text) - len(text.lstrip(" "))], text[len(text.rstrip(" ")):])


def check(path, docs):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    problems = []
    keys = []
    for i, row in enumerate(table):
        where = f"row {i} ({row.get('chinese')!r})"
        for c in COLUMNS:
            if not isinstance(row.get(c), str) or not row[c]:
                problems.append(f"{where}: empty or missing {c}")
        key = row.get("chinese", "")
        if key in keys:
            problems.append(f"{where}: duplicate chinese text")
        keys.append(key)
        if any(ord(ch) >= 128 for ch in row.get("english", "")):
            problems.append(f"{where}: non-ASCII english (dropped when composed)")
        if HAN.search(row.get("english", "")):
            problems.append(f"{where}: Chinese left in english")
        pieces = sorted(FORMAT_PIECE.findall(key))
        for c in COLUMNS[1:]:
            text = row.get(c, "")
            missing = [p for p in pieces if p not in text and p.lower() not in text.lower()]
            if missing:
                problems.append(f"{where}: {c} lacks {missing}")
            lead, trail = edge_space(key)
            if not text.startswith(lead) or not text.endswith(trail):
                problems.append(f"{where}: {c} drops the leading or trailing spaces")
    if [r["chinese"] for r in ordered(table)] != keys:
        problems.append("rows are not longest first")
    # A translation that holds the Chinese text of a later row would be rewritten by that row.
    for i, row in enumerate(table):
        for c in COLUMNS[2:]:
            for later in table[i + 1:]:
                if later["chinese"] in row[c] and later[c] != later["chinese"]:
                    problems.append(f"row {i} ({row['chinese']!r}): {c} {row[c]!r} holds {later['chinese']!r}")
    if docs:
        for text in extract(docs):
            if text not in keys:
                problems.append(f"no row for {text!r}")
    for p in problems:
        print(p)
    print(f"{len(table)} rows, {len(problems)} problems", file=sys.stderr)
    return 1 if problems else 0


# Fields of the other tables that are never shown, or are player-name parts and banned words.
DATA_SKIP = {("SkillsSD", "desc"), ("SkillsSD", "ashow"), ("HeroSD", "ashow"), ("RobotnameSD", "name1"),
             ("RobotnameSD", "name2"), ("SensitivewordSD", "sensitiveWord")}


def data_texts(table_path, data_dir):
    import glob
    import os
    with open(table_path, encoding="utf-8") as f:
        keys = {r["chinese"] for r in json.load(f)}
    missing = []
    for path in sorted(glob.glob(os.path.join(data_dir, "*.json"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if os.path.abspath(path) == os.path.abspath(table_path):
            continue
        with open(path, encoding="utf-8") as f:
            rows = json.load(f)
        for row in rows if isinstance(rows, list) else []:
            for field, value in row.items():
                if (name, field) in DATA_SKIP or not isinstance(value, str) or not HAN.search(value):
                    continue
                if value not in keys and value not in missing:
                    missing.append(value)
                    print(f"{name}.{field}\t{value}")
    return 0


def main(argv):
    if len(argv) >= 2 and argv[0] == "extract":
        for text in extract(argv[1:]):
            print(text)
        return 0
    if len(argv) == 3 and argv[0] == "build":
        return build(argv[1], argv[2])
    if len(argv) == 3 and argv[0] == "data":
        return data_texts(argv[1], argv[2])
    if len(argv) >= 2 and argv[0] == "check":
        return check(argv[1], argv[2:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
