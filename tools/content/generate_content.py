#!/usr/bin/env python3
"""Builds Velmora Hotel's shipped catalogue and tuning documents from one design table.

Every number a designer tunes lives near the top of this file: hotels, their rooms,
products and stations, the level curve, prices and the tuning tables. Running the script
rewrites the documents under content/ (2-space JSON, keys in the order the game declares
them); `--check` re-reads the documents on disk and verifies them against the rules the
game relies on, then prints the economy estimate that docs/content-design.md quotes.

    python3 tools/content/generate_content.py          # write content/
    python3 tools/content/generate_content.py --check  # verify content/ and print the economy
    python3 tools/content/generate_content.py --report # print the per-level design table

Standard library only.
"""

import argparse
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"
BUILD_VERSION = "0.1.0"

# ---------------------------------------------------------------------------------------------
# Shared constants of the game rules the design leans on.
# ---------------------------------------------------------------------------------------------

OBJ_COINS, OBJ_LIKES, OBJ_HAPPY, OBJ_SERVED = 0, 1, 2, 3
MAX_LEVEL = 5  # item levels run 1..5
LEVELS_PER_HOTEL = 24  # 20 story levels, then 4 expert levels
REQUIREMENT = 20  # story levels that open the next hotel
HOP_SECONDS = 1.4  # clerk walk between two stations (4 units/s over ~5.5 units)
SLEEP_SECONDS = 3.0
BILL_ICON = 190  # check-out bill picture, shared by every hotel

# Station kinds. The kind decides which per-level arrays the station reads.
DESK, CLEAN, WATER, KEBAB, CHEESE, TOPPING, AUTOCOOK, TAKEAWAY, MANUAL = (
    "desk", "clean", "water", "kebab", "cheese", "topping", "autocooker", "takeaway",
    "watermanual")
GATE, FIREPLACE, REFILL, STALL, GARDEN, POT, STAND, TAXI, FLOAT = (
    "gate", "fireplace", "refill", "stall", "garden", "pot", "stand", "taxi", "float")
# Stations with nothing to upgrade: a single level.
SINGLE_LEVEL_KINDS = {TAKEAWAY, REFILL, POT}
# Which route field sends a guest to which station kind.
ROUTE_STATIONS = {
    "preCheckIn": {GATE, FIREPLACE},
    "preOrder": {GARDEN},
    "preCheckOut": {STALL},
    "postOrder": {TAXI, FLOAT},
}

# Upgrade step multipliers (index = current level; index 0 is never read by the game).
PRICE_STEP = [0, 1.0, 2.8, 6.0, 11.0]
GEM_STEP = [0, 0, 0, 0, 1]  # the last step also asks for gems
DURATION_STEP = [0, 1.0, 4.0, 12.0, 24.0]  # times the hotel's first-step minutes
KIND_PRICE = {"room": 1.25, "ingredient": 0.9, "machine": 1.1, DESK: 1.2, CLEAN: 0.8}


def stat(base, step, kind=float, ndigits=1):
    """Five per-level values starting at `base`, moving by `step` per level."""
    values = [base + step * i for i in range(MAX_LEVEL)]
    if kind is int:
        return [int(math.floor(v + 0.5)) for v in values]
    return [round(v, ndigits) for v in values]


# ---------------------------------------------------------------------------------------------
# The four hotels.
#   rooms:       id, name, unlock (first level whose scene holds the room), check-in coins,
#                check-out coins and order patience per room level.
#   ingredients: id, name, unlock (first level it can be made or charged), golds per level.
#   machines:    id, name, kind, unlock, work times / counts / active times per level,
#                and what the station turns into what (used by the checks and the load model).
# Ids: hotel h owns h000-h999. h001-h049 rooms, h100-h199 products, h300 flowers,
# h400-h799 service products, h800-h899 stations, h900-h999 carried items that only the
# scenes use (cleaning kit, firewood, crates, rotten flowers).
# ---------------------------------------------------------------------------------------------

def room(rid, name, unlock, checkin, checkout, wait, prestige=1.0):
    return {
        "id": rid, "name": name, "unlock": unlock,
        "checkInRewards": stat(checkin, checkin * 0.25, int),
        "checkoutReward": stat(checkout, checkout * 0.25, int),
        "ordersWaitTime": stat(wait, 1, int),
        "prestige": prestige,
    }


def ingredient(iid, name, unlock, gold, fee_of=None):
    return {"id": iid, "name": name, "unlock": unlock,
            "golds": stat(gold, gold * 0.22, int), "fee_of": fee_of}


def machine(mid, name, kind, unlock, work=None, count=None, active=None, makes=None,
            inputs=None, item=None, feeds=None):
    levels = 1 if kind in SINGLE_LEVEL_KINDS else MAX_LEVEL
    return {
        "id": mid, "name": name, "kind": kind, "unlock": unlock,
        "workTimes": (work or [0.0] * levels)[:levels],
        "count": (count or [1] * levels)[:levels],
        "activeTimes": (active or [0.0] * levels)[:levels],
        "makes": makes or [],  # ingredient ids a guest can order from this station
        "inputs": inputs or [],  # item ids the clerk must bring
        "item": item,  # fee/announced item of a service station, or refill item
        "feeds": feeds,  # station id a pick-up counter or refill point serves
    }


DESK_WAIT = stat(9.0, 1.5)  # green phase of the reception lines, seconds
DESK_COUNT = [-2] * MAX_LEVEL  # marks the desk's work time as a bonus wait on the upgrade screen

HOTELS = [
    {
        "id": 1, "hotelName": "Maple Street Inn", "price": 340, "minutes": 2,
        "theme": "a family breakfast inn in the old town",
        "rooms": [
            room(1001, "Cosy Single", 1, 5, 10, 10),
            room(1002, "Garden Double", 1, 5, 11, 10),
            room(1003, "Twin Room", 4, 6, 12, 11, 1.1),
            room(1004, "Family Room", 9, 7, 14, 11, 1.2),
            room(1005, "Maple Suite", 15, 9, 18, 12, 1.4),
        ],
        "ingredients": [
            ingredient(1100, "Coffee", 1, 6),
            ingredient(1101, "Croissant", 3, 8),
            ingredient(1102, "Orange Juice", 6, 7),
            ingredient(1103, "Toast", 9, 7),
            ingredient(1104, "Cheese Croissant", 12, 16),
            ingredient(1105, "Cheese Toast", 12, 15),
            ingredient(1106, "Jam Toast", 16, 13),
        ],
        "machines": [
            machine(1800, "Reception Desk", DESK, 1, DESK_WAIT, DESK_COUNT),
            machine(1801, "Housekeeping Cart", CLEAN, 1, stat(4.0, -0.5), item=1900),
            machine(1802, "Coffee Machine", WATER, 1, stat(6.0, -0.6), stat(2, 0.5, int),
                    makes=[1100]),
            machine(1803, "Croissant Oven", KEBAB, 3, stat(3.0, -0.3), makes=[1101]),
            machine(1804, "Juice Dispenser", WATER, 6, stat(7.0, -0.7), stat(2, 0.5, int),
                    makes=[1102]),
            machine(1805, "Toaster", KEBAB, 9, stat(3.0, -0.3), makes=[1103]),
            machine(1806, "Cheese Grill", CHEESE, 12, stat(4.0, -0.4), makes=[1104, 1105],
                    inputs=[1101, 1103]),
            machine(1807, "Jam Table", TOPPING, 16, stat(2.5, -0.3), makes=[1106],
                    inputs=[1103]),
        ],
        "routes": {},
        "priorities": [(1802, 2), (1800, 2), (1001, 2), (1803, 2), (1801, 2), (1100, 2),
                       (1002, 2), (1806, 2), (1800, 3), (1802, 3)],
    },
    {
        "id": 2, "hotelName": "Rosewood Garden Resort", "price": 640, "minutes": 5,
        "theme": "a garden resort where guests come through a gate and leave by taxi",
        "rooms": [
            room(2001, "Rose Cottage", 1, 8, 16, 10),
            room(2002, "Lily Cottage", 1, 8, 17, 10),
            room(2003, "Orchid Room", 3, 9, 18, 11, 1.1),
            room(2004, "Greenhouse Loft", 8, 11, 22, 11, 1.2),
            room(2005, "Peony Villa", 14, 13, 27, 12, 1.4),
        ],
        "ingredients": [
            ingredient(2100, "Lemonade", 1, 10),
            ingredient(2101, "Ice Cream", 6, 13),
            ingredient(2102, "Herbal Tea", 11, 12),
            ingredient(2300, "Fresh Roses", 4, 22),
            ingredient(2400, "Garden Admission", 2, 6, fee_of=2803),
            ingredient(2600, "Taxi Ride", 9, 14),
        ],
        "machines": [
            machine(2800, "Reception Desk", DESK, 1, DESK_WAIT, DESK_COUNT),
            machine(2801, "Linen Closet", CLEAN, 1, stat(4.0, -0.5), item=2900),
            machine(2802, "Lemonade Fountain", WATER, 1, stat(6.0, -0.6), stat(2, 0.5, int),
                    makes=[2100]),
            machine(2803, "Welcome Gate", GATE, 2, stat(2.5, -0.25), stat(6, 2, int),
                    item=2400),
            machine(2804, "Flower Stands", STAND, 4, count=[3, 3, 4, 5, 6], makes=[2300],
                    item=2901),
            machine(2805, "Flower Pots", POT, 4, item=2901),
            machine(2806, "Ice-Cream Cart", KEBAB, 6, stat(3.0, -0.3), makes=[2101]),
            machine(2807, "Taxi Stand", TAXI, 9, stat(3.0, -0.35), item=2600),
            machine(2808, "Herbal Tea Urn", WATER, 11, stat(7.0, -0.7), stat(2, 0.5, int),
                    makes=[2102]),
        ],
        "routes": {"preCheckIn": 2803, "postOrder": 2807},
        "priorities": [(2800, 2), (2803, 2), (2001, 2), (2802, 2), (2804, 2), (2807, 2),
                       (2300, 2), (2806, 2), (2803, 3), (2800, 3)],
    },
    {
        "id": 3, "hotelName": "Frostpeak Lodge", "price": 880, "minutes": 10,
        "theme": "a mountain lodge: frozen guests warm up by the fire, stew cooks in batches",
        "rooms": [
            room(3001, "Pine Cabin", 1, 12, 24, 10),
            room(3002, "Birch Cabin", 1, 12, 25, 10),
            room(3003, "Chalet Room", 4, 14, 27, 11, 1.1),
            room(3004, "Summit Loft", 9, 16, 32, 11, 1.2),
            room(3005, "Aurora Suite", 15, 19, 39, 12, 1.4),
        ],
        "ingredients": [
            ingredient(3100, "Hot Cocoa", 1, 15),
            ingredient(3101, "Mountain Stew", 5, 22),
            ingredient(3102, "Pretzel", 14, 18),
            ingredient(3400, "Fireside Warm-up", 2, 9, fee_of=3803),
            ingredient(3500, "Snow Globe", 10, 20, fee_of=3809),
        ],
        "machines": [
            machine(3800, "Reception Desk", DESK, 1, DESK_WAIT, DESK_COUNT),
            machine(3801, "Laundry Room", CLEAN, 1, stat(4.0, -0.5), item=3900),
            machine(3802, "Cocoa Machine", WATER, 1, stat(6.0, -0.6), stat(2, 0.5, int),
                    makes=[3100]),
            machine(3803, "Fireplace", FIREPLACE, 2, stat(2.0, -0.2), active=stat(12.0, 2.0),
                    item=3400),
            machine(3804, "Woodpile", KEBAB, 2, stat(2.5, -0.3), makes=[], item=3901),
            machine(3805, "Log Rack", REFILL, 2, item=3901, feeds=3803),
            machine(3806, "Vegetable Crate", KEBAB, 5, stat(2.5, -0.3), makes=[], item=3902),
            machine(3807, "Stew Pot", AUTOCOOK, 5, stat(9.0, -1.0), stat(2, 0.5, int),
                    makes=[3101], inputs=[3902]),
            machine(3808, "Stew Counter", TAKEAWAY, 5, feeds=3807),
            machine(3809, "Souvenir Stall", STALL, 10, stat(2.5, -0.3), [4, 5, 6, 7, 8],
                    item=3500),
            machine(3810, "Gift Storeroom", KEBAB, 10, stat(2.5, -0.3), makes=[], item=3903),
            machine(3811, "Souvenir Shelf", REFILL, 10, item=3903, feeds=3809),
            machine(3812, "Pretzel Oven", KEBAB, 14, stat(3.5, -0.35), makes=[3102]),
        ],
        "routes": {"preCheckIn": 3803, "preCheckOut": 3809},
        "priorities": [(3803, 2), (3800, 2), (3807, 2), (3001, 2), (3802, 2), (3809, 2),
                       (3101, 2), (3804, 2), (3807, 3), (3803, 3)],
    },
    {
        "id": 4, "hotelName": "Coral Lagoon Resort", "price": 1150, "minutes": 15,
        "theme": "a lagoon resort: leis from the flower garden, smoothies made by hand, "
                 "pool floats for the road",
        "rooms": [
            room(4001, "Beach Hut", 1, 17, 34, 10),
            room(4002, "Palm Bungalow", 1, 17, 35, 10),
            room(4003, "Reef Room", 4, 19, 38, 11, 1.1),
            room(4004, "Overwater Villa", 9, 23, 45, 11, 1.2),
            room(4005, "Lagoon Suite", 15, 27, 54, 12, 1.4),
        ],
        "ingredients": [
            ingredient(4100, "Coconut Smoothie", 1, 20),
            ingredient(4101, "Fruit Skewer", 6, 18),
            ingredient(4102, "Choco Skewer", 11, 34),
            ingredient(4103, "Iced Tea", 14, 19),
            ingredient(4600, "Flower Lei", 3, 14),
            ingredient(4700, "Pool Float", 8, 20),
        ],
        "machines": [
            machine(4800, "Reception Desk", DESK, 1, DESK_WAIT, DESK_COUNT),
            machine(4801, "Towel Hut", CLEAN, 1, stat(4.0, -0.5), item=4900),
            machine(4802, "Smoothie Blender", MANUAL, 1, stat(3.0, -0.3), stat(2, 0.5, int),
                    makes=[4100]),
            machine(4803, "Smoothie Counter", TAKEAWAY, 1, feeds=4802),
            machine(4804, "Flower Garden", GARDEN, 3, stat(3.0, -0.35), item=4600),
            machine(4805, "Fruit Bar", KEBAB, 6, stat(3.0, -0.3), makes=[4101]),
            machine(4806, "Float Storage", FLOAT, 8, stat(2.5, -0.3), item=4700),
            machine(4807, "Chocolate Fountain", TOPPING, 11, stat(2.5, -0.3), makes=[4102],
                    inputs=[4101]),
            machine(4808, "Iced Tea Tap", WATER, 14, stat(6.0, -0.6), stat(2, 0.5, int),
                    makes=[4103]),
        ],
        "routes": {"preOrder": 4804, "postOrder": 4806},
        "priorities": [(4802, 2), (4800, 2), (4804, 2), (4001, 2), (4805, 2), (4806, 2),
                       (4100, 2), (4801, 2), (4802, 3), (4800, 3)],
    },
]

# Carried items that only the scenes use (no catalogue entry): id -> name.
SCENE_ITEMS = {
    1900: "Fresh Linen", 2900: "Fresh Linen", 2901: "Wilted Roses", 3900: "Fresh Linen",
    3901: "Firewood", 3902: "Chopped Vegetables", 3903: "Souvenir Crate", 4900: "Beach Towels",
}

# ---------------------------------------------------------------------------------------------
# The level curve. Story levels 1..20 climb from t=0 to t=1 with a hard level every fifth;
# levels 21..24 are expert encores for players who want more before moving on.
# ---------------------------------------------------------------------------------------------

# Objective of each level, per hotel (index = level - 1).
OBJECTIVES = {
    1: [3, 0, 0, 1, 0, 3, 2, 0, 1, 0, 3, 0, 2, 1, 0, 3, 2, 1, 0, 0, 1, 2, 3, 0],
    2: [0, 3, 0, 1, 0, 2, 0, 3, 1, 0, 2, 0, 1, 3, 0, 2, 1, 0, 3, 0, 1, 2, 0, 3],
    3: [0, 0, 3, 1, 0, 2, 0, 1, 3, 0, 2, 0, 1, 3, 0, 1, 2, 0, 3, 0, 2, 0, 1, 3],
    4: [0, 3, 0, 1, 0, 2, 3, 0, 1, 0, 2, 1, 0, 3, 0, 2, 1, 0, 3, 0, 1, 2, 3, 0],
}
# Conditions of each level; hotel 1 teaches them one at a time, later hotels mix them sooner.
CONDITIONS = {
    1: [[], [], [], [], [], [1], [], [1], [0], [0, 1], [], [2], [0], [1], [0, 2], [], [1, 2],
        [0], [2], [0, 1, 2], [0, 1], [0, 1, 2], [1, 2], [0, 1, 2]],
    2: [[], [], [1], [], [0], [1], [], [0, 1], [2], [0, 1], [], [1, 2], [0], [2], [0, 2], [1],
        [0, 1], [2], [1, 2], [0, 1, 2], [0, 2], [0, 1, 2], [1, 2], [0, 1, 2]],
    3: [[], [1], [], [0], [1], [0, 1], [], [2], [0], [0, 1], [1], [0, 2], [], [1, 2], [0, 1],
        [2], [0], [1, 2], [0, 2], [0, 1, 2], [0, 1], [0, 1, 2], [0, 2], [0, 1, 2]],
    4: [[], [1], [0], [], [1], [0, 1], [2], [], [0, 2], [0, 1], [1], [1, 2], [0], [2], [0, 1],
        [1, 2], [], [0, 2], [1], [0, 1, 2], [1, 2], [0, 1, 2], [0, 1], [0, 1, 2]],
}
# Guests of a story level: start + growth * t (t = 0..1), per hotel.
GUESTS = {1: (3, 7), 2: (5, 6), 3: (5, 6), 4: (5, 6)}
# Share of the estimated maximum a target asks for, per objective: (first level, level 20).
OBJECTIVE_SHARE = {
    OBJ_COINS: (0.55, 0.72), OBJ_LIKES: (0.45, 0.62), OBJ_HAPPY: (0.40, 0.60),
    OBJ_SERVED: (0.75, 0.95),
}
DIFFICULTY_BONUS = {0: 0.0, 1: 0.06, 2: 0.10}  # extra share on hard and expert levels
CONDITION_RELIEF = 0.03  # each condition lowers the share a little
LOAD_LIMIT = {0: 0.70, 1: 0.80, 2: 0.88}  # clerk busy share the time limit allows
PACE = {0: 0.95, 1: 1.1, 2: 1.2}  # guests' arrival pace against the clerk's work
PLAYED_SHARE = 0.9  # a target never asks more than this share of the model player's result
# Levels that playtests by the planner bot found tighter than the model player does (the model
# walks no real paths and never waits for a hand): their guests arrive this much further apart.
PLAYTEST_SPREAD = {
    (1, 7): 1.3, (1, 17): 1.3, (1, 19): 1.15, (1, 20): 1.3, (1, 21): 1.2, (1, 22): 2.0,
    (1, 23): 1.3, (1, 24): 1.5,
    (2, 18): 1.15, (2, 20): 1.15, (2, 22): 1.4, (2, 23): 1.15,
    (3, 12): 1.15, (3, 17): 1.15, (3, 18): 1.1, (3, 20): 1.3, (3, 21): 1.4, (3, 22): 1.35,
    (3, 23): 1.25, (3, 24): 1.25,
    (4, 21): 1.15, (4, 22): 1.4, (4, 24): 1.35,
}
# Levels whose target the playtests found too high for a skilled player: the share of the model
# player's result the target asks for instead of PLAYED_SHARE.
PLAYTEST_TARGET_SHARE = {(1, 17): 0.7, (1, 22): 0.5}
# Levels without conditions where a player tapping at random came close to the target: the share
# of the estimated maximum their target asks for is raised by this much.
PLAYTEST_TARGET_LIFT = {(4, 8): 0.07}


def difficulty_of(level):
    if level > REQUIREMENT:
        return 2 if level % 2 == 0 else 1
    return 1 if level % 5 == 0 else 0


def tier_of(level):
    if level > REQUIREMENT:
        return 1.0 + 0.06 * (level - REQUIREMENT)
    return (level - 1) / (REQUIREMENT - 1)


# ---------------------------------------------------------------------------------------------
# Helpers over the design table.
# ---------------------------------------------------------------------------------------------

def machines_of(hotel, kind=None):
    return [m for m in hotel["machines"] if kind is None or m["kind"] == kind]


def station_for(hotel, route):
    mid = hotel["routes"].get(route)
    return next((m for m in hotel["machines"] if m["id"] == mid), None)


def ingredient_by_id(hotel, iid):
    return next((i for i in hotel["ingredients"] if i["id"] == iid), None)


def producer_of(hotel, product):
    return next(m for m in hotel["machines"]
                if product in m["makes"] or (m["kind"] == KEBAB and m["item"] == product))


def orderable(hotel, level):
    """Products a guest may order in a room at `level`, newest last."""
    out = []
    for m in hotel["machines"]:
        if m["unlock"] <= level and m["kind"] not in (GATE, FIREPLACE, STALL, GARDEN, TAXI,
                                                     FLOAT):
            out.extend(p for p in m["makes"] if ingredient_by_id(hotel, p)["unlock"] <= level)
    return sorted(set(out), key=lambda p: (ingredient_by_id(hotel, p)["unlock"], p))


def clerk_seconds_for(hotel, product):
    """Clerk time to fetch one unit of `product` and bring it to a room, at level 1."""
    m = producer_of(hotel, product)
    work = m["workTimes"][0]
    t = 2 * HOP_SECONDS
    if m["kind"] == WATER:
        t += 0.5
    elif m["kind"] == AUTOCOOK:
        crate = producer_of(hotel, m["inputs"][0])
        t += 0.5 + (2 * HOP_SECONDS + crate["workTimes"][0]) / m["count"][0]
    elif m["kind"] == MANUAL:
        t += work + HOP_SECONDS
    elif m["kind"] == STAND:
        t += 1.0 + 2 * HOP_SECONDS  # plant, later take the wilted flower out again
    else:
        t += work
    if m["kind"] in (CHEESE, TOPPING):  # fetch the input on the way
        t += min(clerk_seconds_for(hotel, inp) for inp in m["inputs"]) - HOP_SECONDS
    return t


def fee_value(hotel, station):
    return ingredient_by_id(hotel, station["item"])["golds"][0]


def station_clerk_seconds(hotel, station):
    """Clerk time one guest costs at a service station, at level 1."""
    kind = station["kind"]
    if kind == GATE:  # one opening lets a few guests through
        return (HOP_SECONDS + station["workTimes"][0]) * 0.6
    if kind == FIREPLACE:  # a log warms the whole queue; logs come in threes
        return (HOP_SECONDS + station["workTimes"][0]) * 0.5 + (3 * HOP_SECONDS + 2.5) / 3
    if kind == STALL:
        return HOP_SECONDS + station["workTimes"][0] + (3 * HOP_SECONDS + 2.5) / 4
    return HOP_SECONDS + station["workTimes"][0]


def room_available(hotel, level):
    return [r for r in hotel["rooms"] if r["unlock"] <= level]


# ---------------------------------------------------------------------------------------------
# Level builder.
# ---------------------------------------------------------------------------------------------

def build_level(hotel, level):
    hid = hotel["id"]
    rng = random.Random(hid * 1000 + level)
    t = tier_of(level)
    diff = difficulty_of(level)
    tutorial = hid == 1 and level <= 2

    g0, gk = GUESTS[hid]
    guests = int(round(g0 + gk * min(t, 1.0)))
    guests += {0: 0, 1: 1, 2: 2}[diff] if level <= REQUIREMENT else {1: 1, 2: 2}[diff]
    if tutorial:
        guests = 3 if level == 1 else 4

    rooms = room_available(hotel, level)
    products = orderable(hotel, level)

    # Orders per guest: one at first, up to three late; hard levels lean on longer stays.
    mean_orders = 1.0 + 0.9 * min(t, 1.15) + (0.15 if diff else 0.0)
    customers = []
    route_share = {route: 0.0 for route in ROUTE_STATIONS}
    for route in ROUTE_STATIONS:
        st = station_for(hotel, route)
        if st and st["unlock"] <= level:
            first = level == st["unlock"]
            route_share[route] = 0.6 if first else min(0.45 + 0.25 * t, 0.75)
    # Guests ask for rooms from a shuffled deck, so demand spreads over every open room and
    # the same room is rarely wanted twice in a row (a guest who gets another room than the
    # one it asked for does not count as served).
    deck = []
    for i in range(guests):
        orders = max(1, min(3, int(mean_orders + rng.uniform(-0.6, 0.6) + 0.5)))
        if tutorial:
            orders = 1
        if not deck:
            deck = list(rooms)
            rng.shuffle(deck)
            if customers and len(deck) > 1 and deck[-1]["id"] == customers[-1]["roomId"]:
                deck.insert(0, deck.pop())
        r = deck.pop()
        entry = {
            "appearDelay": 3.0,
            "roomId": r["id"],
            "preOrder": 0,
            "totalOrder": orders,
            "postOrder": 0,
            "preCheckIn": 0,
            "preCheckOut": 0,
        }
        for route, share in route_share.items():
            if share > 0 and rng.random() < share:
                entry[route] = 1
        customers.append(entry)
    # Every level with a service station open sends at least one guest there.
    for route, share in route_share.items():
        if share > 0 and not any(c[route] for c in customers):
            customers[0][route] = 1

    total_orders = sum(c["totalOrder"] for c in customers)
    order_ids = plan_orders(hotel, level, products, total_orders, rng)
    groups = group_orders(order_ids, t, rng, tutorial)
    interval = round(max(1.0, (4.0 - 2.5 * min(t, 1.0)) * (0.85 if diff else 1.0)), 1)
    if tutorial:
        interval = 3.0
    objective_id = OBJECTIVES[hid][level - 1]
    conditions = CONDITIONS[hid][level - 1]
    lo, hi = OBJECTIVE_SHARE[objective_id]
    share = lo + (hi - lo) * min(t, 1.0) + DIFFICULTY_BONUS[diff] - CONDITION_RELIEF * len(
        conditions) + PLAYTEST_TARGET_LIFT.get((hid, level), 0.0)
    per_guest = guest_clerk_seconds(hotel, customers, order_ids)
    jitter = [rng.uniform(0.85, 1.15) for _ in range(guests)]

    # Guests arrive about as fast as the clerk can look after them: the next guest comes
    # once the clerk has done most of the previous guest's work, a little sooner on hard
    # levels, so rooms fill up and the player has to juggle. The level is then played by the
    # model player; while it cannot keep the level's conditions or gets far short of the
    # target, the arrivals are spread out a little more.
    for attempt in range(10):
        stretch = (1.0 + 0.08 * attempt) * PLAYTEST_SPREAD.get((hid, level), 1.0)
        for i in range(1, guests):
            pace = per_guest[i - 1] / PACE[diff] * stretch
            customers[i]["appearDelay"] = round(max(4.0, pace * jitter[i]), 1)
            if tutorial:
                customers[i]["appearDelay"] = 12.0
        estimate = estimate_level(hotel, level, customers, order_ids, interval)
        limit = estimate["limit"]
        if tutorial:  # the first levels teach: nobody runs out of patience, time is generous
            limit = int(math.ceil(limit * 1.5 / 10.0) * 10)
        maximum = estimate["max"][objective_id]
        wanted = max(1, int(round(maximum * share)))
        doc = {
            "chapter": hid,
            "id": level,
            "difficulty": diff,
            "limitTime": limit,
            "objectiveId": objective_id,
            "objective": wanted,
            "maxQueueCount": 5 if guests >= 12 else 4,
            "suffix": f"_{level}",
            "conditions": list(conditions),
            "customers": customers,
            "orderInterval": float(interval),
            "orders": [{"orderIds": g} for g in groups],
        }
        played = play_level(hotel, doc)
        if not broken_conditions(doc, played) and played["objective"] >= 0.8 * wanted:
            break
    # The target: the designed share of the maximum, but never above 90 % of what the model
    # player reached (the tutorial asks for little: guests there cannot run out of patience).
    played_share = PLAYTEST_TARGET_SHARE.get((hid, level), PLAYED_SHARE)
    target = min(wanted, max(1, int(played["objective"] * played_share)))
    if objective_id == OBJ_COINS:
        target = max(10, int(5 * (target // 5)))
    if tutorial:
        target = max(1, int(maximum * 0.5)) if objective_id == OBJ_COINS else guests - 1
    doc["objective"] = target
    estimate["played"] = played
    return doc, estimate


def broken_conditions(doc, played):
    """Conditions of `doc` the model player broke."""
    counters = {0: played["out"], 2: played["noserve"]}
    return [cond for cond in doc["conditions"] if counters.get(cond, 0) > 0]


def guest_clerk_seconds(hotel, customers, order_ids):
    """Clerk seconds each guest costs: its orders, its room's cleaning, its service stops."""
    clean = machines_of(hotel, CLEAN)[0]
    out, k = [], 0
    for c in customers:
        sec = 2 * HOP_SECONDS + clean["workTimes"][0]
        for _ in range(c["totalOrder"]):
            sec += clerk_seconds_for(hotel, order_ids[k % len(order_ids)])
            k += 1
        for route in ROUTE_STATIONS:
            if c[route] > 0:
                sec += station_clerk_seconds(hotel, station_for(hotel, route))
        out.append(sec)
    return out


def plan_orders(hotel, level, products, total, rng):
    """The level's order sequence: the newest product is featured, flowers stay within stock."""
    weights = []
    for p in products:
        unlock = ingredient_by_id(hotel, p)["unlock"]
        w = 1.0
        if unlock == level:
            w = 3.0  # the level that brings a product shows it off
        elif level - unlock <= 3:
            w = 1.8
        weights.append(w)
    flower_cap = 0
    for m in machines_of(hotel, STAND):
        if m["unlock"] <= level:
            flower_cap += m["count"][0]
    seq = []
    for _ in range(total):
        choice = rng.choices(products, weights)[0]
        if producer_of(hotel, choice)["kind"] == STAND:
            if sum(1 for s in seq if s == choice) >= flower_cap - 1:
                others = [p for p in products if p != choice]
                choice = rng.choice(others)
        seq.append(choice)
    # Every product of the level appears at least once.
    for p in products:
        if p not in seq and seq:
            seq[rng.randrange(len(seq))] = p
    return seq


def group_orders(seq, t, rng, tutorial):
    groups, i = [], 0
    while i < len(seq):
        if tutorial or t < 0.25:
            size = 1
        elif t < 0.6:
            size = rng.choice([1, 2])
        else:
            size = rng.choice([2, 2, 3])
        groups.append(seq[i:i + size])
        i += size
    return groups


def estimate_level(hotel, level, customers, order_ids, interval):
    """Upper bounds of the four objective counters and the time limit the clerk needs.

    Everything at item level 1, without boosts: the player the level must suit."""
    rooms = {r["id"]: r for r in hotel["rooms"]}
    coins = likes = 0
    clerk = 0.0
    stays = []
    clean = machines_of(hotel, CLEAN)[0]
    order_values = [ingredient_by_id(hotel, p)["golds"][0] for p in order_ids]
    order_clerk = [clerk_seconds_for(hotel, p) for p in order_ids]
    k = 0
    for c in customers:
        r = rooms[c["roomId"]]
        coins += r["checkInRewards"][0] + r["checkoutReward"][0]
        likes += 2  # check-in and check-out served in the green phase
        stay = 6.0 + 3.0  # reach the line, walk to the room
        for _ in range(c["totalOrder"]):
            coins += order_values[k % len(order_values)]
            clerk += order_clerk[k % len(order_clerk)]
            stay += 1.0 + order_clerk[k % len(order_clerk)] + 1.0
            likes += 1
            k += 1
        stay += SLEEP_SECONDS + 6.0  # sleep, walk to check-out, pay
        clerk += 2 * HOP_SECONDS + clean["workTimes"][0]
        for route in ROUTE_STATIONS:
            if c[route] > 0:
                st = station_for(hotel, route)
                clerk += station_clerk_seconds(hotel, st)
                stay += 6.0 + station_clerk_seconds(hotel, st)
                likes += 1
                if st["kind"] in (GATE, FIREPLACE, STALL):
                    coins += fee_value(hotel, st)
                else:
                    coins += ingredient_by_id(hotel, st["item"])["golds"][0]
        stays.append(stay)
    groups_time = interval * max(0, len(order_ids) / 2.0)
    arrivals = 0.0
    last_arrival = 0.0
    for c in customers:
        arrivals += c["appearDelay"]
        last_arrival = arrivals
    diff = difficulty_of(level)
    by_flow = last_arrival + stays[-1] + 8.0
    by_clerk = clerk / LOAD_LIMIT[diff]
    nrooms = len(room_available(hotel, level))
    room_busy = sum(stays) + len(customers) * (clean["workTimes"][0] + 2 * HOP_SECONDS)
    by_rooms = room_busy / (nrooms * 0.8)
    by_orders = groups_time * 1.1
    limit = max(by_flow, by_clerk, by_rooms, by_orders, 60.0)
    limit = int(math.ceil(limit / 10.0) * 10)
    guests = len(customers)
    return {
        "limit": limit,
        "max": {OBJ_COINS: coins, OBJ_LIKES: likes, OBJ_HAPPY: guests, OBJ_SERVED: guests},
        "clerk": clerk,
        "load": clerk / limit,
        "bounds": (by_flow, by_clerk, by_rooms, by_orders),
        "guests": guests,
        "orders": len(order_ids),
    }


class _Task:
    """One job for the model clerk: `duration` seconds, to be done within `deadline` seconds
    of `since` (a guest's patience); cleaning jobs carry the room they free instead."""

    def __init__(self, duration, deadline, guest, since=0.0, room=None):
        self.duration, self.deadline, self.guest = duration, deadline, guest
        self.since, self.room = since, room
        self.done_at = None
        self.failed = False
        self.waited = 0.0


def play_level(hotel, doc, dt=0.1):
    """Plays a level with a sharp player at item level 1 and no boosts.

    A time-stepped model: guests arrive on the level's schedule; the player gives each guest
    the room it asked for as soon as that room is clean (another free one when the guest's
    patience is about to run out); the one clerk always starts the waiting task whose patience
    runs out first, and only if it can finish in time. Task lengths are those of the load
    model. Returns the objective counters and the condition counters."""
    rooms = {r["id"]: r for r in hotel["rooms"] if r["unlock"] <= doc["id"]}
    desk = machines_of(hotel, DESK)[0]["workTimes"][0]
    clean = machines_of(hotel, CLEAN)[0]
    clean_seconds = 2 * HOP_SECONDS + clean["workTimes"][0]
    seq = [i for o in doc["orders"] for i in o["orderIds"]]
    limit = doc["limitTime"]
    c = {"coins": 0, "likes": 0, "happy": 0, "served": 0, "out": 0, "noserve": 0}
    room_free = {rid: True for rid in rooms}
    pending = []  # tasks waiting for the clerk
    clerk_task, clerk_until = None, 0.0
    order_k = [0]

    def guest(n, data):
        happy = True
        pre = data["preCheckIn"] and station_for(hotel, "preCheckIn")
        if pre:
            if pre["kind"] == FIREPLACE:
                task = yield ("task", station_clerk_seconds(hotel, pre), float("inf"))
                yield ("sleep", 6.0)  # warming by the fire
                c["likes"] += 1
            else:
                task = yield ("task", station_clerk_seconds(hotel, pre), desk + 11)
                if task.failed:
                    c["noserve"] += 1
                    return
                c["likes"] += 1 if task.waited <= desk else 0
                happy = happy and task.waited <= desk
            c["coins"] += fee_value(hotel, pre)
            yield ("sleep", 3.0)
        room_id, waited = yield ("room", data["roomId"], desk + 18)
        if room_id is None:
            c["out"] += 1
            return
        r = rooms[room_id]
        c["likes"] += 1 if waited <= desk else 0
        happy = happy and waited <= desk
        c["coins"] += r["checkInRewards"][0]
        c["served"] += 1 if room_id == data["roomId"] else 0
        yield ("sleep", 3.0)
        if data["preOrder"]:
            st = station_for(hotel, "preOrder")
            task = yield ("task", station_clerk_seconds(hotel, st), desk + 11)
            if task.failed:
                c["noserve"] += 1
                happy = False
            else:
                c["coins"] += ingredient_by_id(hotel, st["item"])["golds"][0]
                c["likes"] += 1 if task.waited <= desk else 0
                happy = happy and task.waited <= desk
            yield ("sleep", 3.0)
        green = r["ordersWaitTime"][0]
        yield ("sleep", 1.0)
        for _ in range(data["totalOrder"]):
            yield ("sleep", doc["orderInterval"] / 2)
            product = seq[order_k[0] % len(seq)]
            order_k[0] += 1
            task = yield ("task", clerk_seconds_for(hotel, product), green + 11)
            if task.failed:
                c["noserve"] += 1
                happy = False
                yield ("sleep", 2.66)
                continue
            c["coins"] += ingredient_by_id(hotel, product)["golds"][0]
            if task.waited <= green:
                c["likes"] += 1
            else:
                happy = False
            yield ("sleep", 1.0)
        yield ("sleep", SLEEP_SECONDS)
        yield ("dirty", room_id)
        if data["preCheckOut"]:
            st = station_for(hotel, "preCheckOut")
            task = yield ("task", station_clerk_seconds(hotel, st), desk + 18)
            if task.failed:
                c["noserve"] += 1
                happy = False
            else:
                c["coins"] += fee_value(hotel, st)
                c["likes"] += 1 if task.waited <= desk else 0
                happy = happy and task.waited <= desk
            yield ("sleep", 3.0)
        yield ("sleep", 4.0)  # walk to the check-out line; the player taps it at once
        c["likes"] += 1
        c["coins"] += r["checkoutReward"][0]
        c["happy"] += 1 if happy else 0
        if data["postOrder"]:
            st = station_for(hotel, "postOrder")
            task = yield ("task", station_clerk_seconds(hotel, st), desk + 11)
            if task.failed:
                c["noserve"] += 1
            else:
                c["coins"] += ingredient_by_id(hotel, st["item"])["golds"][0]
                c["likes"] += 1 if task.waited <= desk else 0

    arrivals, at = [], 0.0
    for n, data in enumerate(doc["customers"]):
        at += data["appearDelay"]
        arrivals.append((at + 3.0, n, data))
    active = []  # [generator, state]
    now = 0.0
    while now < limit:
        for at, n, data in [a for a in arrivals if a[0] <= now]:
            arrivals.remove((at, n, data))
            gen = guest(n, data)
            active.append([gen, ("start",), now])
        # Advance guests until each waits on something.
        for entry in list(active):
            gen, state, since = entry
            reply = None
            while True:
                kind = state[0]
                if kind == "start":
                    pass
                elif kind == "sleep":
                    if now < since + state[1]:
                        break
                elif kind == "task":
                    task = state[3]
                    if task.done_at is None and not task.failed:
                        if task is clerk_task or now - since <= task.deadline:
                            break  # still waiting, or the clerk is finishing it
                        task.failed = True
                        pending.remove(task)
                    task.waited = (task.done_at or now) - since
                    reply = task
                elif kind == "room":
                    wanted, patience = state[1], state[2]
                    waited = now - since
                    choice = None
                    if room_free.get(wanted):
                        choice = wanted
                    elif waited > patience - 4.0:
                        choice = next((rid for rid, free in room_free.items() if free), None)
                    if choice is None:
                        if waited > patience:
                            reply = (None, waited)
                        else:
                            break
                    else:
                        room_free[choice] = False
                        reply = (choice, waited)
                elif kind == "dirty":
                    pending.append(_Task(clean_seconds, float("inf"), None, now, state[1]))
                    reply = None
                try:
                    request = gen.send(reply)
                except StopIteration:
                    active.remove(entry)
                    break
                reply = None
                since = now
                if request[0] == "task":
                    task = _Task(request[1], request[2], entry, now)
                    pending.append(task)
                    request = ("task", request[1], request[2], task)
                state = request
                entry[1], entry[2] = state, since
        # The clerk.
        if clerk_task is not None and now >= clerk_until:
            clerk_task.done_at = now
            if clerk_task.room is not None:
                room_free[clerk_task.room] = True
            clerk_task = None
        if clerk_task is None and pending:
            def slack(task):
                return task.since + task.deadline - now if task.guest else 30.0
            for task in sorted(pending, key=slack):
                if task.guest is None or now + task.duration <= task.since + task.deadline:
                    pending.remove(task)
                    clerk_task, clerk_until = task, now + task.duration
                    break
        now = round(now + dt, 6)
    c["objective"] = [c["coins"], c["likes"], c["happy"], c["served"]][doc["objectiveId"]]
    return c


# ---------------------------------------------------------------------------------------------
# Catalogue documents.
# ---------------------------------------------------------------------------------------------

def nice(value):
    """Round prices to numbers a shop would print."""
    if value < 100:
        return int(5 * round(value / 5))
    if value < 1000:
        return int(10 * round(value / 10))
    return int(50 * round(value / 50))


def upgrade_arrays(hotel, levels, price_kind, worth=1.0):
    """Prices, gems and minutes per upgrade step; `worth` scales an item against its peers."""
    if levels == 1:
        return [0], [0], [0]
    base = hotel["price"] * KIND_PRICE[price_kind] * worth
    prices = [0] + [nice(base * PRICE_STEP[k]) for k in range(1, levels)]
    gem = hotel["id"] * 5 + 5
    gems = [0] + [gem * GEM_STEP[k] for k in range(1, levels)]
    minutes = [0] + [int(round(hotel["minutes"] * DURATION_STEP[k])) for k in range(1, levels)]
    if price_kind == "room":
        minutes = [0] + [int(round(m * 1.5)) for m in minutes[1:]]
    return prices, gems, minutes


def room_doc(hotel, r):
    prices, gems, minutes = upgrade_arrays(hotel, MAX_LEVEL, "room", r["prestige"])
    return {
        "hotelId": hotel["id"], "id": r["id"], "level": 1, "unlock": r["unlock"],
        "name": r["name"], "upgradePrices": prices, "upgradeGem": gems,
        "upgradeDuration": minutes, "checkInRewards": r["checkInRewards"],
        "checkoutReward": r["checkoutReward"], "ordersWaitTime": r["ordersWaitTime"],
    }


def ingredient_doc(hotel, i):
    # Dearer products cost more to improve; the first product of the hotel sets the scale.
    worth = (i["golds"][0] / hotel["ingredients"][0]["golds"][0]) ** 0.5
    prices, gems, minutes = upgrade_arrays(hotel, MAX_LEVEL, "ingredient", min(worth, 1.6))
    return {
        "hotelId": hotel["id"], "id": i["id"], "level": 1, "unlock": i["unlock"],
        "name": i["name"], "upgradePrices": prices, "upgradeGem": gems,
        "upgradeDuration": minutes, "golds": i["golds"],
    }


def machine_doc(hotel, m):
    levels = 1 if m["kind"] in SINGLE_LEVEL_KINDS else MAX_LEVEL
    kind = m["kind"] if m["kind"] in KIND_PRICE else "machine"
    # Stations that open later in the hotel serve dearer products and cost a little more.
    worth = 1.0 + 0.03 * (m["unlock"] - 1)
    prices, gems, minutes = upgrade_arrays(hotel, levels, kind, worth)
    return {
        "hotelId": hotel["id"], "id": m["id"], "level": 1, "unlock": m["unlock"],
        "name": m["name"], "upgradePrices": prices, "upgradeGem": gems,
        "upgradeDuration": minutes,
        "workTimes": [float(v) for v in m["workTimes"]],
        "count": [int(v) for v in m["count"]],
        "activeTimes": [float(v) for v in m["activeTimes"]],
    }


def place_recommendations(hotel, doc, rewards):
    """Puts each priority upgrade at the first level where it is open for upgrades and the
    story so far has paid for it and for every recommendation before it, two levels apart."""
    items = {it["id"]: it for grp in ("rooms", "ingredients", "machines") for it in doc[grp]}
    levels = {iid: 1 for iid in items}
    cost, last, out = 0, 1, []
    for iid, to in hotel["priorities"]:
        item = items[iid]
        while levels[iid] < to:
            cost += item["upgradePrices"][levels[iid]]
            levels[iid] += 1
        lv = max(last + 2, item["unlock"] + 1)
        while lv <= LEVELS_PER_HOTEL and sum(rewards[:lv - 1]) < cost:
            lv += 1
        if lv > LEVELS_PER_HOTEL:
            break
        out.append((lv, iid, to))
        last = lv
    return out


def hotel_doc(hotel, rewards):
    doc = {
        "id": hotel["id"],
        "requirement": REQUIREMENT,
        "hotelName": hotel["hotelName"],
        "sceneName": f"Hotel_{hotel['id']}",
        "upgradeRecommends": "",
        "rooms": [room_doc(hotel, r) for r in hotel["rooms"]],
        "ingredients": [ingredient_doc(hotel, i) for i in hotel["ingredients"]],
        "machines": [machine_doc(hotel, m) for m in hotel["machines"]],
    }
    hotel["recommends"] = place_recommendations(hotel, doc, rewards)
    doc["upgradeRecommends"] = "-".join(f"{lv}_{iid}_{to}" for lv, iid, to in
                                        hotel["recommends"])
    return doc


BOOSTS = [
    (1000000, "1_3", "Speedy Shoes: the clerk walks twice as fast"),
    (2000000, "1_5", "Turbo Tools: every station works twice as fast"),
    (3000000, "1_7", "Golden Tip Jar: rooms and products pay double coins"),
    (4000000, "1_10", "Magic Hat: every station finishes its work at once"),
    (5000000, "1_12", "Yummy Candy: every guest's patience is refilled"),
]

# Help for players on a losing streak: index = levels lost in a row.
PASS_HELPERS = [
    # speedMult %, maxQueue, orderIntervalPlus s, workTimeMult %, greenTimePlus s
    (0, 0, 0, 0, 0),
    (5, 0, 1, 5, 2),
    (10, 0, 1, 10, 3),
    (15, 6, 2, 15, 4),
    (20, 6, 2, 20, 5),
    (25, 7, 3, 25, 6),
    (30, 7, 3, 30, 8),
]

WIN_PLACEMENT = "x2Win"  # the win screen's double-reward placement
PLACEMENTS = ["heart", "x2Lobby", "secondChance", "freeGem", "freeBoost", "upgradeTime",
              WIN_PLACEMENT, "default"]
# Rewarded placements per player class: (quota, cooldown seconds). Classes 0..2 come from
# progress; 3..6 are set by the offers screens for paying players and keep class 2's
# rewarded settings.
ADS_BY_CLASS = [
    {"heart": (3, 900), "x2Lobby": (4, 300), "secondChance": (3, 300), "freeGem": (20, 30),
     "freeBoost": (2, 1800), "upgradeTime": (4, 300), WIN_PLACEMENT: (4, 240),
     "default": (1, 1800)},
    {"heart": (4, 600), "x2Lobby": (5, 240), "secondChance": (4, 240), "freeGem": (20, 30),
     "freeBoost": (3, 1200), "upgradeTime": (6, 240), WIN_PLACEMENT: (5, 180),
     "default": (1, 1800)},
    {"heart": (5, 600), "x2Lobby": (6, 180), "secondChance": (5, 180), "freeGem": (20, 30),
     "freeBoost": (4, 900), "upgradeTime": (8, 180), WIN_PLACEMENT: (6, 120),
     "default": (1, 1800)},
]
# Interstitials per class: chapter, level, pause, fail, win, give-up, cooldown seconds.
FULL_BY_CLASS = [
    (1, 13, 5, 5, 3, 1, 180),
    (1, 13, 5, 4, 3, 1, 150),
    (1, 13, 4, 3, 2, 1, 120),
]
PLAYER_CLASSES = 7
PAYER_FULL = (99, 1, 99, 99, 99, 99, 3600)  # no interstitials for paying players


def classify_doc():
    settings, conditions = [], []
    for cls in range(PLAYER_CLASSES):
        table = ADS_BY_CLASS[min(cls, 2)]
        settings.append({"adsSettings": [
            {"adsName": name, "adsQuota": table[name][0], "adsCooldown": table[name][1]}
            for name in PLACEMENTS]})
        c = FULL_BY_CLASS[cls] if cls < 3 else PAYER_FULL
        conditions.append({"chapter": c[0], "level": c[1], "pauseThreshold": c[2],
                           "failThreshold": c[3], "winThreshold": c[4],
                           "giveUpThreshold": c[5], "adsCooldown": c[6]})
    return {"levelThresholds": [15, 40], "moneyThresholds": [5, 20, 50],
            "adsSettingsCollection": settings, "adsFullConditions": conditions}


def boost_doc():
    return {"boosts": [{"id": i, "unlock": u, "name": n} for i, u, n in BOOSTS]}


def pass_doc():
    return {"passHelpers": [
        {"id": i, "speedMult": h[0], "maxQueue": h[1], "orderIntervalPlus": h[2],
         "workTimeMult": h[3], "greenTimePlus": h[4]} for i, h in enumerate(PASS_HELPERS)]}


def build_all():
    docs = {}
    estimates = {}
    for hotel in HOTELS:
        for level in range(1, LEVELS_PER_HOTEL + 1):
            doc, est = build_level(hotel, level)
            docs[f"LevelsData/level_{hotel['id']}_{level}.json"] = doc
            estimates[(hotel["id"], level)] = est
        rewards = rewards_all(docs, estimates, hotel["id"])
        docs[f"HotelsData/hotel_{hotel['id']}.json"] = hotel_doc(hotel, rewards)
    docs["boost_data.json"] = boost_doc()
    docs["guarantee_pass_data.json"] = pass_doc()
    docs["player_classify_data.json"] = classify_doc()
    return docs, estimates


def dump(doc):
    """2-space JSON; arrays of plain numbers stay on one line so tables read across."""
    return render(doc, 0) + "\n"


def render(value, depth):
    pad = "  " * (depth + 1)
    end = "  " * depth
    if isinstance(value, dict):
        if not value:
            return "{}"
        parts = [f"{pad}{json.dumps(k)}: {render(v, depth + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(parts) + "\n" + end + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        parts = [f"{pad}{render(v, depth + 1)}" for v in value]
        return "[\n" + ",\n".join(parts) + "\n" + end + "]"
    return json.dumps(value, ensure_ascii=False)


def write_all(docs):
    for rel, doc in docs.items():
        path = CONTENT / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(dump(doc), encoding="utf-8")
    (CONTENT / "build_version.txt").write_text(BUILD_VERSION, encoding="utf-8")
    # Drop level documents the table no longer makes.
    for path in (CONTENT / "LevelsData").glob("level_*.json"):
        if f"LevelsData/{path.name}" not in docs:
            path.unlink()


# ---------------------------------------------------------------------------------------------
# Economy estimate: what a level pays and how often a player can afford an upgrade.
# ---------------------------------------------------------------------------------------------

def level_reward(level_doc, est, skill=0.8):
    """Coins a fair player takes home from a won level (the win screen's tally).

    reward = coins + 2 x likes + 5 x (happy + served) + 50 x conditions, with the counters
    at `skill` times their level-1 maximum and at least the level's own objective."""
    m = est["max"]
    coins = skill * m[OBJ_COINS]
    likes = skill * 0.85 * m[OBJ_LIKES]
    happy = skill * 0.7 * m[OBJ_HAPPY]
    served = min(m[OBJ_SERVED], skill * 1.1 * m[OBJ_SERVED])
    counters = {OBJ_COINS: coins, OBJ_LIKES: likes, OBJ_HAPPY: happy, OBJ_SERVED: served}
    oid = level_doc["objectiveId"]
    counters[oid] = max(counters[oid], level_doc["objective"])
    n = len(level_doc["conditions"])
    return int(counters[OBJ_COINS] + 2 * counters[OBJ_LIKES]
               + 5 * (counters[OBJ_HAPPY] + counters[OBJ_SERVED]) + 50 * n)


def rewards_all(docs, estimates, hid):
    return [level_reward(docs[f"LevelsData/level_{hid}_{lv}.json"], estimates[(hid, lv)])
            for lv in range(1, LEVELS_PER_HOTEL + 1)]


def simulate_economy(docs, estimates):
    """A player wins every story level once and, in the lobby after each level, buys the
    cheapest upgrade open to it for as long as its coins last. Returns per-hotel summaries:
    the story levels per bought upgrade is the pace the prices are tuned to (1 to 3)."""
    wallet = 0
    summary = []
    for hotel in HOTELS:
        hid = hotel["id"]
        hdoc = docs[f"HotelsData/hotel_{hid}.json"]
        items = hdoc["rooms"] + hdoc["ingredients"] + hdoc["machines"]
        levels = {it["id"]: 1 for it in items}
        # Station fees rise with their station (the upgrade screen links them), so nobody
        # buys them on their own.
        fees = {i["id"] for i in hotel["ingredients"] if i["fee_of"]}
        earned = bought = spent = 0
        rewards = []
        for level in range(1, REQUIREMENT + 1):
            ldoc = docs[f"LevelsData/level_{hid}_{level}.json"]
            reward = level_reward(ldoc, estimates[(hid, level)])
            rewards.append(reward)
            wallet += reward
            earned += reward
            # The lobby after `level`: the next level is level + 1.
            while True:
                open_items = [it for it in items if it["unlock"] < level + 1
                              and it["id"] not in fees
                              and levels[it["id"]] < len(it["upgradeDuration"])
                              and it["upgradePrices"][levels[it["id"]]] > 0]
                if not open_items:
                    break
                cheapest = min(open_items,
                               key=lambda it: it["upgradePrices"][levels[it["id"]]])
                price = cheapest["upgradePrices"][levels[cheapest["id"]]]
                if price > wallet:
                    break
                wallet -= price
                spent += price
                levels[cheapest["id"]] += 1
                bought += 1
        steps = sum(len(it["upgradeDuration"]) - 1 for it in items if it["id"] not in fees)
        # The recommended path must be affordable: by each recommended level the story has
        # paid at least what all recommendations up to it cost.
        rec_levels = {it["id"]: 1 for it in items}
        rec_cost = 0
        unaffordable = []
        for lv, iid, to in hotel["recommends"]:
            item = next(it for it in items if it["id"] == iid)
            while rec_levels[iid] < to:
                rec_cost += item["upgradePrices"][rec_levels[iid]]
                rec_levels[iid] += 1
            if rec_cost > sum(rewards_all(docs, estimates, hid)[:lv - 1]):
                unaffordable.append(f"{lv}_{iid}_{to}")
        summary.append({"hotel": hid, "earned": earned, "bought": bought, "spent": spent,
                        "unaffordable": unaffordable, "rec_cost": rec_cost,
                        "steps": steps, "story_rewards": rewards,
                        "levels_per_upgrade": REQUIREMENT / bought if bought else float("inf"),
                        "wallet": wallet})
    return summary


# ---------------------------------------------------------------------------------------------
# Checks over the documents on disk.
# ---------------------------------------------------------------------------------------------

def load_disk():
    docs = {}
    for path in sorted(CONTENT.rglob("*.json")):
        rel = path.relative_to(CONTENT).as_posix()
        if rel.split("/")[0] in ("HotelsData", "LevelsData") or "/" not in rel:
            docs[rel] = json.loads(path.read_text(encoding="utf-8"))
    return docs


HOTEL_KEYS = ["id", "requirement", "hotelName", "sceneName", "upgradeRecommends", "rooms",
              "ingredients", "machines"]
ITEM_KEYS = ["hotelId", "id", "level", "unlock", "name", "upgradePrices", "upgradeGem",
             "upgradeDuration"]
ROOM_KEYS = ITEM_KEYS + ["checkInRewards", "checkoutReward", "ordersWaitTime"]
INGREDIENT_KEYS = ITEM_KEYS + ["golds"]
MACHINE_KEYS = ITEM_KEYS + ["workTimes", "count", "activeTimes"]
LEVEL_KEYS = ["chapter", "id", "difficulty", "limitTime", "objectiveId", "objective",
              "maxQueueCount", "suffix", "conditions", "customers", "orderInterval", "orders"]
CUSTOMER_KEYS = ["appearDelay", "roomId", "preOrder", "totalOrder", "postOrder", "preCheckIn",
                 "preCheckOut"]


def check(docs):
    problems = []

    def bad(doc, msg):
        problems.append(f"{doc}: {msg}")

    def keys(doc, obj, expected, what):
        if list(obj.keys()) != expected:
            bad(doc, f"{what} keys {list(obj.keys())} differ from {expected}")

    design = {h["id"]: h for h in HOTELS}
    seen_ids = {}
    hotels = {}
    for rel, doc in docs.items():
        if rel.startswith("HotelsData/"):
            hid = doc.get("id")
            hotels[hid] = (rel, doc)
            keys(rel, doc, HOTEL_KEYS, "hotel")
            if rel != f"HotelsData/hotel_{hid}.json":
                bad(rel, "file name does not match the hotel id")
            if doc.get("sceneName") != f"Hotel_{hid}":
                bad(rel, "sceneName must be Hotel_<id>")
            for group, expected in (("rooms", ROOM_KEYS), ("ingredients", INGREDIENT_KEYS),
                                    ("machines", MACHINE_KEYS)):
                for item in doc.get(group, []):
                    where = f"{group} {item.get('id')}"
                    keys(rel, item, expected, where)
                    iid = item["id"]
                    if iid in seen_ids:
                        bad(rel, f"id {iid} already used in {seen_ids[iid]}")
                    seen_ids[iid] = rel
                    if not hid * 1000 <= iid < (hid + 1) * 1000:
                        bad(rel, f"{where}: id outside the hotel's range")
                    if item["hotelId"] != hid:
                        bad(rel, f"{where}: hotelId differs from the hotel")
                    max_level = len(item["upgradeDuration"])
                    if not 1 <= max_level <= MAX_LEVEL:
                        bad(rel, f"{where}: maximum level {max_level} outside 1..{MAX_LEVEL}")
                    if not 1 <= item["level"] <= max_level:
                        bad(rel, f"{where}: start level outside 1..max")
                    for arr in ("upgradePrices", "upgradeGem"):
                        if len(item[arr]) != max_level:
                            bad(rel, f"{where}: {arr} has {len(item[arr])} entries, "
                                     f"max level {max_level}")
                    stats = {"rooms": ["checkInRewards", "checkoutReward", "ordersWaitTime"],
                             "ingredients": ["golds"],
                             "machines": ["workTimes", "count", "activeTimes"]}[group]
                    for arr in stats:
                        if len(item[arr]) != max_level:
                            bad(rel, f"{where}: {arr} has {len(item[arr])} entries, "
                                     f"max level {max_level}")
                    for lv in range(1, max_level):
                        if item["upgradeDuration"][lv] <= 0:
                            bad(rel, f"{where}: upgrade step {lv} has no duration")
                    for lv in range(1, max_level - 1):
                        if item["upgradePrices"][lv + 1] < item["upgradePrices"][lv]:
                            bad(rel, f"{where}: upgrade prices fall at step {lv + 1}")
                    if group == "machines":
                        kind = next((m["kind"] for m in design[hid]["machines"]
                                     if m["id"] == iid), None)
                        if kind in (WATER, AUTOCOOK, MANUAL, STAND, STALL) and min(
                                item["count"]) < 1:
                            bad(rel, f"{where}: capacity below 1")
                        if kind in (WATER, AUTOCOOK, MANUAL, KEBAB, CHEESE, TOPPING, GATE,
                                    FIREPLACE, GARDEN, TAXI, FLOAT, CLEAN, DESK) and min(
                                item["workTimes"]) <= 0:
                            bad(rel, f"{where}: work time must be positive")
                        if kind == FIREPLACE and min(item["activeTimes"]) < 6:
                            bad(rel, f"{where}: a log must burn the 6 s a guest needs")
                    if group == "ingredients":
                        fee = next(i["fee_of"] for i in design[hid]["ingredients"]
                                   if i["id"] == iid)
                        if fee:
                            station = next(m for m in doc["machines"] if m["id"] == fee)
                            if len(item["golds"]) < len(station["upgradeDuration"]):
                                bad(rel, f"{where}: fee needs a value per station level")
    # Carried items the scenes use without a catalogue entry stay clear of catalogue ids.
    for iid in list(SCENE_ITEMS) + [BILL_ICON]:
        if iid in seen_ids:
            problems.append(f"scene item {iid} collides with a catalogue id in {seen_ids[iid]}")
    for hid, dh in design.items():
        for m in dh["machines"]:
            item = m["item"]
            if item is None:
                continue
            if item not in SCENE_ITEMS and ingredient_by_id(dh, item) is None:
                problems.append(f"hotel {hid}: station {m['id']} uses unknown item {item}")
            if not hid * 1000 <= item < (hid + 1) * 1000:
                problems.append(f"hotel {hid}: station {m['id']} item {item} outside the range")
            if m["feeds"] is not None and not any(x["id"] == m["feeds"] for x in dh["machines"]):
                problems.append(f"hotel {hid}: station {m['id']} serves a missing station")
    # Hotels numbered 1.. without gaps.
    if sorted(hotels) != list(range(1, len(hotels) + 1)):
        problems.append(f"HotelsData: hotel ids {sorted(hotels)} have gaps")
    if len(hotels) < 4:
        problems.append("HotelsData: fewer than four hotels")

    items_by_hotel = {}
    for hid, (rel, doc) in hotels.items():
        items_by_hotel[hid] = {it["id"]: it for grp in ("rooms", "ingredients", "machines")
                               for it in doc[grp]}
        if design.get(hid) is None:
            bad(rel, "hotel missing from the design table")
            continue
        kinds = {m["kind"] for m in design[hid]["machines"]}
        for need in (DESK, CLEAN):
            if need not in kinds:
                bad(rel, f"no {need} station")
        # Recommendations: level, item of this hotel, level within range, open for upgrades.
        rec = doc["upgradeRecommends"]
        for entry in filter(None, rec.split("-")):
            parts = entry.split("_")
            if len(parts) != 3 or not all(p.isdigit() for p in parts):
                bad(rel, f"upgrade recommendation '{entry}' is not level_item_level")
                continue
            lv, iid, to = map(int, parts)
            item = items_by_hotel[hid].get(iid)
            if item is None:
                bad(rel, f"recommendation names unknown item {iid}")
                continue
            if not 2 <= to <= len(item["upgradeDuration"]):
                bad(rel, f"recommendation {entry}: level outside the item's range")
            if item["unlock"] >= lv:
                bad(rel, f"recommendation {entry}: item cannot be upgraded before level "
                         f"{item['unlock'] + 1}")

    # Levels.
    levels_by_hotel = {}
    objective_kinds, condition_kinds = set(), set()
    route_use = {}
    for rel, doc in docs.items():
        if not rel.startswith("LevelsData/"):
            continue
        keys(rel, doc, LEVEL_KEYS, "level")
        hid, lid = doc["chapter"], doc["id"]
        if rel != f"LevelsData/level_{hid}_{lid}.json":
            bad(rel, "file name does not match chapter and id")
        if hid not in hotels:
            bad(rel, f"chapter {hid} has no hotel")
            continue
        levels_by_hotel.setdefault(hid, []).append(lid)
        if doc["suffix"] != f"_{lid}":
            bad(rel, "suffix must be _<level>")
        if doc["objectiveId"] not in (0, 1, 2, 3):
            bad(rel, "unknown objective")
        objective_kinds.add(doc["objectiveId"])
        if doc["objective"] <= 0:
            bad(rel, "objective must be positive")
        if doc["limitTime"] <= 0:
            bad(rel, "no time limit")
        for c in doc["conditions"]:
            if c not in (0, 1, 2):
                bad(rel, f"unknown condition {c}")
            condition_kinds.add(c)
        if len(set(doc["conditions"])) != len(doc["conditions"]):
            bad(rel, "a condition is listed twice")
        if not doc["customers"]:
            bad(rel, "no guests")
        items = items_by_hotel[hid]
        dh = design[hid]
        for n, c in enumerate(doc["customers"]):
            keys(rel, c, CUSTOMER_KEYS, f"guest {n}")
            room_item = items.get(c["roomId"])
            if room_item is None or c["roomId"] not in {r["id"] for r in
                                                         hotels[hid][1]["rooms"]}:
                bad(rel, f"guest {n} asks for room {c['roomId']}, not a room of the hotel")
            elif room_item["unlock"] > lid:
                bad(rel, f"guest {n} asks for room {c['roomId']}, not open before level "
                         f"{room_item['unlock']}")
            if c["totalOrder"] < 0 or c["appearDelay"] < 0:
                bad(rel, f"guest {n}: negative orders or delay")
            for route, kinds in ROUTE_STATIONS.items():
                if c[route] == 0:
                    continue
                route_use.setdefault(hid, set()).add(route)
                st = station_for(dh, route)
                if st is None or st["kind"] not in kinds:
                    bad(rel, f"guest {n} uses {route} but the hotel has no such station")
                elif items[st["id"]]["unlock"] > lid:
                    bad(rel, f"guest {n} uses {route} before its station opens")
        order_ids = [i for o in doc["orders"] for i in o["orderIds"]]
        if sum(c["totalOrder"] for c in doc["customers"]) > 0 and not order_ids:
            bad(rel, "guests order but the level lists no orders")
        if doc["orderInterval"] < 0:
            bad(rel, "negative order interval")
        can_make = set(orderable(dh, lid))
        for oid in order_ids:
            if oid not in items:
                bad(rel, f"order {oid} is not an item of the hotel")
            elif oid not in can_make:
                bad(rel, f"order {oid} cannot be made at level {lid}")
        flowers = [p for m in machines_of(dh, STAND) for p in m["makes"]]
        stock = sum(m["count"][0] for m in machines_of(dh, STAND) if m["unlock"] <= lid)
        if flowers and sum(1 for o in order_ids if o in flowers) > stock:
            bad(rel, "more flower orders than the stands hold")
    for hid, lids in levels_by_hotel.items():
        if sorted(lids) != list(range(1, len(lids) + 1)):
            problems.append(f"LevelsData: hotel {hid} levels have gaps")
        if len(lids) < 20:
            problems.append(f"LevelsData: hotel {hid} has fewer than 20 levels")
        req = hotels[hid][1]["requirement"]
        if req > len(lids):
            problems.append(f"HotelsData: hotel {hid} requires more levels than it has")
    for hid, (rel, doc) in hotels.items():
        if hid not in levels_by_hotel:
            problems.append(f"LevelsData: hotel {hid} has no levels")
            continue
        for entry in filter(None, doc["upgradeRecommends"].split("-")):
            lv = entry.split("_")[0]
            if lv.isdigit() and int(lv) not in levels_by_hotel[hid]:
                bad(rel, f"recommendation {entry} names a level the hotel does not have")
    if objective_kinds != {0, 1, 2, 3}:
        problems.append(f"LevelsData: objectives used {sorted(objective_kinds)}")
    if condition_kinds != {0, 1, 2}:
        problems.append(f"LevelsData: conditions used {sorted(condition_kinds)}")
    for hid, dh in design.items():
        for route in dh["routes"]:
            if route not in route_use.get(hid, set()):
                problems.append(f"LevelsData: hotel {hid} never uses {route}")
        for route in route_use.get(hid, set()):
            if route not in dh["routes"]:
                problems.append(f"LevelsData: hotel {hid} uses {route} without its station")

    # Boosts.
    boosts = docs.get("boost_data.json", {}).get("boosts", [])
    ids = [b.get("id") for b in boosts]
    if sorted(ids) != [1000000, 2000000, 3000000, 4000000, 5000000]:
        problems.append(f"boost_data: boost ids {ids}")
    for b in boosts:
        if list(b.keys()) != ["id", "unlock", "name"]:
            problems.append(f"boost_data: keys of {b.get('id')}")
        h, _, n = b["unlock"].partition("_")
        if not (h.isdigit() and n.isdigit()) or int(h) not in levels_by_hotel or int(
                n) not in levels_by_hotel[int(h)]:
            problems.append(f"boost_data: unlock {b['unlock']} names no level")

    # Tuning tables.
    helpers = docs.get("guarantee_pass_data.json", {}).get("passHelpers", [])
    if [h["id"] for h in helpers] != list(range(len(helpers))) or not helpers:
        problems.append("guarantee_pass_data: ids must run 0, 1, 2 ...")
    fields = ["speedMult", "maxQueue", "orderIntervalPlus", "workTimeMult", "greenTimePlus"]
    for a, b in zip(helpers, helpers[1:]):
        for f in fields:
            if f == "maxQueue":
                continue
            if b[f] < a[f]:
                problems.append(f"guarantee_pass_data: {f} eases less at id {b['id']}")
    level_caps = [d["maxQueueCount"] for r, d in docs.items() if r.startswith("LevelsData/")]
    for h in helpers:
        if list(h.keys()) != ["id"] + fields:
            problems.append(f"guarantee_pass_data: keys of entry {h['id']}")
        if h["maxQueue"] != 0 and h["maxQueue"] < max(level_caps or [0]):
            problems.append(f"guarantee_pass_data: entry {h['id']} would lower a level's cap")
        if h["workTimeMult"] >= 100:
            problems.append(f"guarantee_pass_data: entry {h['id']} removes work entirely")
    pc = docs.get("player_classify_data.json", {})
    if list(pc.keys()) != ["levelThresholds", "moneyThresholds", "adsSettingsCollection",
                           "adsFullConditions"]:
        problems.append("player_classify_data: keys")
    if pc.get("levelThresholds") != [15, 40]:
        problems.append("player_classify_data: level thresholds must be 15 and 40")
    if len(pc.get("moneyThresholds", [])) != 3:
        problems.append("player_classify_data: three money thresholds")
    classes = len(pc.get("adsSettingsCollection", []))
    if classes < 3 or classes != len(pc.get("adsFullConditions", [])):
        problems.append("player_classify_data: one advert setting and condition per class")
    for s in pc.get("adsSettingsCollection", []):
        names = [a["adsName"] for a in s["adsSettings"]]
        for p in PLACEMENTS:
            if p not in names:
                problems.append(f"player_classify_data: placement {p} missing")
    if (CONTENT / "build_version.txt").read_text(encoding="utf-8").strip() == "":
        problems.append("build_version.txt: empty")
    return problems


def report(docs, estimates):
    lines = []
    for hotel in HOTELS:
        hid = hotel["id"]
        lines.append(f"Hotel {hid} {hotel['hotelName']}")
        lines.append("  lv diff time guests orders obj target/max/played conds     load reward"
                     "  lost unserved")
        for level in range(1, LEVELS_PER_HOTEL + 1):
            d = docs[f"LevelsData/level_{hid}_{level}.json"]
            e = estimates[(hid, level)]
            p = e["played"]
            lines.append(
                f"  {level:2d} {d['difficulty']:4d} {d['limitTime']:4d} {e['guests']:6d} "
                f"{e['orders']:6d} {d['objectiveId']:3d} {d['objective']:6d}/"
                f"{e['max'][d['objectiveId']]}/{p['objective']:<6d} {str(d['conditions']):9s}"
                f" {e['load']:.2f} {level_reward(d, e):6d} {p['out']:5d} {p['noserve']:8d}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="verify content/ on disk")
    parser.add_argument("--report", action="store_true", help="print the level table")
    parser.add_argument("--content-dir", type=Path, help="content folder (default: the repo's)")
    args = parser.parse_args()
    if args.content_dir:
        global CONTENT
        CONTENT = args.content_dir.resolve()
    docs, estimates = build_all()
    if args.report:
        print(report(docs, estimates))
        return 0
    if args.check:
        disk = load_disk()
        problems = check(disk)
        for rel, doc in docs.items():
            if disk.get(rel) != doc:
                problems.append(f"{rel}: differs from the design table (run the generator)")
        for p in problems:
            print("problem:", p)
        for s in simulate_economy(docs, estimates):
            story = s["story_rewards"]
            print(f"hotel {s['hotel']}: reward per story level {min(story)}..{max(story)} "
                  f"(mean {sum(story) // len(story)}), earned {s['earned']}, spent "
                  f"{s['spent']} on {s['bought']} of {s['steps']} upgrade steps: one per "
                  f"{s['levels_per_upgrade']:.1f} levels, {s['wallet']} coins left")
            for entry in s["unaffordable"]:
                problems.append(f"economy: hotel {s['hotel']} recommends {entry} before the "
                                f"player can afford the recommended path")
                print("problem:", problems[-1])
            if not 1.0 <= s["levels_per_upgrade"] <= 3.0:
                problems.append(f"economy: hotel {s['hotel']} gives an upgrade every "
                                f"{s['levels_per_upgrade']:.1f} levels")
                print("problem:", problems[-1])
        for (hid, level), est in sorted(estimates.items()):
            doc = docs[f"LevelsData/level_{hid}_{level}.json"]
            played = est["played"]
            if played["objective"] < doc["objective"]:
                problems.append(f"play: level {hid}_{level} target {doc['objective']} above the "
                                f"model player's {played['objective']}")
                print("problem:", problems[-1])
            for cond in broken_conditions(doc, played):
                problems.append(f"play: the model player breaks condition {cond} in level "
                                f"{hid}_{level}")
                print("problem:", problems[-1])
        print("ok" if not problems else f"{len(problems)} problem(s)")
        return 1 if problems else 0
    write_all(docs)
    print(f"wrote {len(docs) + 1} documents under {CONTENT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
