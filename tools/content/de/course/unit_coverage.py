"""How many of a level's words the level path teaches: the units' lesson blocks played in order.

A lesson block offers the first lesson of its topic that is not yet done and has at least half of
its words at the level being learnt, else the first with any word at that level, else the first
not done; the levels are walked from A1 on, so a lesson taken at an earlier level is not offered
again. The words of a level that the chosen lessons hold count as taught at that level.
"""

LEVELS = ("A1", "A2", "B1", "B2", "C1")


def lessons_of(vocab):
    """(topic id, words) of every lesson, in vocabulary order."""
    return [(topic["id"], lesson) for world in vocab["worlds"] for topic in world["topics"]
            for lesson in topic["lessons"]]


def choose(candidates, level, words):
    def share(lesson):
        return sum(1 for w in lesson if words.get(w, {}).get("c") == level) / max(len(lesson), 1)
    for test in (lambda s: s >= 0.5, lambda s: s > 0, lambda s: True):
        for index, lesson in candidates:
            if test(share(lesson)):
                return index
    return None


def coverage(vocab, units_by_level):
    """Per level: (words taught by its units, words of the level)."""
    words = vocab["words"]
    lessons = lessons_of(vocab)
    done = set()
    result = {}
    for level in LEVELS:
        if level not in units_by_level:
            continue
        taught = set()
        for unit in units_by_level[level]["units"]:
            for block in unit["blocks"]:
                if block["kind"] != "lesson":
                    continue
                candidates = [(i, lesson) for i, (topic, lesson) in enumerate(lessons)
                              if topic == block.get("topic") and i not in done]
                index = choose(candidates, level, words)
                if index is None:
                    continue
                done.add(index)
                taught.update(w for w in lessons[index][1] if words.get(w, {}).get("c") == level)
        total = sum(1 for r in words.values() if r.get("c") == level)
        result[level] = (len(taught), total)
    return result
