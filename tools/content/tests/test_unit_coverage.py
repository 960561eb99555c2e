#!/usr/bin/env python3
"""The level path's word count: lesson choice as the unit runner makes it, and the levels in turn."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "de", "course"))
import unit_coverage  # noqa: E402


def vocab(levels_by_lesson):
    """One topic "t" whose lessons hold words of the given levels; words are named w0, w1, …"""
    words, lessons, n = {}, [], 0
    for levels in levels_by_lesson:
        lesson = []
        for level in levels:
            words[f"w{n}"] = {"c": level}
            lesson.append(f"w{n}")
            n += 1
        lessons.append(lesson)
    return {"worlds": [{"id": "w", "topics": [{"id": "t", "lessons": lessons}]}], "words": words}


def units(*blocks):
    return {"units": [{"blocks": [{"kind": kind, "topic": topic} for kind, topic in blocks]}]}


class UnitCoverageTest(unittest.TestCase):
    def test_a_block_takes_the_first_lesson_mostly_at_the_level(self):
        # Lesson 1 has one B1 word of four, lesson 2 two of four: the block takes lesson 2.
        v = vocab([["A2", "A2", "A2", "B1"], ["B1", "B1", "A2", "A2"]])
        self.assertEqual(unit_coverage.coverage(v, {"B1": units(("lesson", "t"))}), {"B1": (2, 3)})

    def test_without_such_a_lesson_it_takes_the_first_with_any_word_of_the_level(self):
        v = vocab([["A2", "A2", "A2", "A2"], ["A2", "A2", "A2", "B1"], ["A2", "A2", "B1", "A2"]])
        self.assertEqual(unit_coverage.coverage(v, {"B1": units(("lesson", "t"))}), {"B1": (1, 2)})

    def test_a_lesson_taken_at_an_earlier_level_is_not_offered_again(self):
        v = vocab([["A2", "A2", "B1", "B1"], ["B1", "B1", "B1", "A2"]])
        taken = unit_coverage.coverage(v, {"A2": units(("lesson", "t")), "B1": units(("lesson", "t"))})
        self.assertEqual(taken, {"A2": (2, 3), "B1": (3, 5)})

    def test_other_blocks_and_exhausted_topics_teach_nothing(self):
        v = vocab([["B1"] * 6])
        blocks = units(("grammar", "g"), ("lesson", "t"), ("lesson", "t"), ("lesson", "other"), ("review", None))
        self.assertEqual(unit_coverage.coverage(v, {"B1": blocks}), {"B1": (6, 6)})


if __name__ == "__main__":
    unittest.main()
