#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes TorchScript phoneme models for tests and benchmarks.

Every model takes "audio", float32 [1, n] at 16 kHz, and returns "logProbs", float32 [1, T, C]:
natural-log probabilities every 20 ms (320 samples). Runs on Debian's python3-torch alone.

  make_test_models.py tests OUT_DIR
      The tiny deterministic model the tests pin their numbers on, its vocabulary, and
      models that break the contract (wrong rank, wrong class count, wrong frame rate, a
      forward that raises, output of infinities or NaN), a forward that never returns, and
      a small convolutional model for the int8 layers. A few KB
      each; the bytes do not depend on the machine.
  make_test_models.py large OUT_FILE [--classes C] [--layers L --width W]
      A model with the geometry of a large wav2vec2-style phoneme recognizer (24 layers,
      width 1024, about 300M parameters) and random weights, for the benchmark only.
      Fewer layers and a smaller width give a quick model of the same structure.
"""
import argparse
import json
import os
import sys

import torch

HOP = 320
# The tiny model's vocabulary: CTC blank first, then the classes it tells apart.
TINY_VOCAB = {"<pad>": 0, "a": 1, "s": 2, "t": 3, "ə": 4, "n": 5}


class TinyRecognizer(torch.nn.Module):
    """Loudness and zero-crossing rate per frame through a fixed Linear layer: silence comes
    out as blank, a loud low tone as "a", a loud hiss as "s". Fixed weights, no randomness."""

    def __init__(self, classes: int, hop: int, rank: int):
        super().__init__()
        self.hop = hop
        self.rank = rank
        self.proj = torch.nn.Linear(3, classes)
        with torch.no_grad():
            w = torch.zeros(classes, 3)
            b = torch.full((classes,), -2.0)
            b[0] = 2.0                      # blank wins in silence
            w[0] = torch.tensor([-8.0, 0.0, 0.0])
            w[1] = torch.tensor([6.0, -6.0, 0.0])   # loud, few crossings
            w[2 % classes] = torch.tensor([4.0, 6.0, 0.0])  # loud, many crossings
            for c in range(3, classes):
                w[c] = torch.tensor([0.5 * c, 0.25 * c, 0.1 * c])
            self.proj.weight.copy_(w)
            self.proj.bias.copy_(b)

    def forward(self, audio: torch.Tensor) -> torch.Tensor:
        n = audio.size(1)
        frames = n // self.hop
        x = audio[:, : frames * self.hop].reshape(1, frames, self.hop)
        level = x.abs().mean(dim=2, keepdim=True) * 10.0
        signs = torch.sign(x)
        crossings = (signs[:, :, 1:] != signs[:, :, :-1]).to(torch.float32).mean(dim=2, keepdim=True)
        one = torch.ones_like(level)
        out = torch.log_softmax(self.proj(torch.cat([level, crossings * 4.0, one], dim=2)), dim=2)
        if self.rank == 2:
            return out[0]
        return out


class ConvRecognizer(torch.nn.Module):
    """A miniature of a large recognizer's feature encoder, with fixed random weights: a first
    convolution over the raw audio, strided convolutions (with and without bias) down to 20 ms
    frames, a padded convolution in two groups (as a positional embedding), and a Linear layer
    to the classes."""

    def __init__(self, classes: int):
        super().__init__()
        torch.manual_seed(7)
        self.convs = torch.nn.ModuleList([
            torch.nn.Conv1d(1, 16, 10, 5), torch.nn.Conv1d(16, 16, 4, 4),
            torch.nn.Conv1d(16, 16, 4, 4, bias=False), torch.nn.Conv1d(16, 24, 4, 4),
            torch.nn.Conv1d(24, 24, 8, 1, padding=4, groups=2)])
        self.proj = torch.nn.Linear(24, classes)
        # Larger than the default initialisation, so that the output follows the sound.
        with torch.no_grad():
            for conv in self.convs:
                conv.weight.mul_(3.0)
            self.convs[0].weight.mul_(4.0)
            self.proj.weight.mul_(3.0)

    def forward(self, audio: torch.Tensor) -> torch.Tensor:
        x = audio.unsqueeze(1)
        for conv in self.convs:
            x = torch.nn.functional.gelu(conv(x))
        return torch.log_softmax(self.proj(x.transpose(1, 2)), dim=2)


class Raising(torch.nn.Module):
    def forward(self, audio: torch.Tensor) -> torch.Tensor:
        if audio.size(1) > 0:
            raise RuntimeError("this model refuses every input")
        return audio


class Filled(torch.nn.Module):
    """Output of the contract's shape holding one value everywhere but the blank column, which
    holds `blank` (infinities or NaN: not log-probabilities)."""

    def __init__(self, classes: int, value: float, blank: float):
        super().__init__()
        self.classes = classes
        self.hop = HOP
        self.value = value
        self.blank = blank

    def forward(self, audio: torch.Tensor) -> torch.Tensor:
        out = torch.full([1, audio.size(1) // self.hop, self.classes], self.value)
        out[:, :, 0] = self.blank
        return out


class Endless(torch.nn.Module):
    """A forward that never returns on silence (it spins while the input sums above -1)."""

    def forward(self, audio: torch.Tensor) -> torch.Tensor:
        x = audio
        while bool(x.sum() > -1.0):
            x = x * 1.0
        return x


class LargeRecognizer(torch.nn.Module):
    def __init__(self, classes: int, layers: int, width: int):
        super().__init__()
        from torchaudio.models import wav2vec2_model
        conv = [(512, 10, 5)] + [(512, 3, 2)] * 4 + [(512, 2, 2)] * 2
        self.net = wav2vec2_model(
            extractor_mode="layer_norm", extractor_conv_layer_config=conv, extractor_conv_bias=True,
            encoder_embed_dim=width, encoder_projection_dropout=0.0, encoder_pos_conv_kernel=128,
            encoder_pos_conv_groups=16, encoder_num_layers=layers, encoder_num_heads=width // 64,
            encoder_attention_dropout=0.0, encoder_ff_interm_features=4 * width, encoder_ff_interm_dropout=0.0,
            encoder_dropout=0.0, encoder_layer_norm_first=True, encoder_layer_drop=0.0, aux_num_out=classes)

    def forward(self, audio: torch.Tensor) -> torch.Tensor:
        logits, _ = self.net(audio)
        return torch.log_softmax(logits, dim=2)


def save(module: torch.nn.Module, path: str):
    scripted = torch.jit.script(module.eval())
    tmp = path + ".tmp"
    torch.jit.save(scripted, tmp)
    os.replace(tmp, path)


def write_tests(out: str):
    os.makedirs(out, exist_ok=True)
    classes = len(TINY_VOCAB)
    with open(os.path.join(out, "phoneme_vocab.json"), "w", encoding="utf-8") as f:
        json.dump(TINY_VOCAB, f, ensure_ascii=False, indent=1, sort_keys=True)
        f.write("\n")
    save(TinyRecognizer(classes, HOP, 3), os.path.join(out, "tiny.pt"))
    save(TinyRecognizer(classes, HOP, 2), os.path.join(out, "wrong-rank.pt"))
    save(TinyRecognizer(classes + 1, HOP, 3), os.path.join(out, "wrong-classes.pt"))
    save(TinyRecognizer(classes, HOP // 2, 3), os.path.join(out, "wrong-frames.pt"))
    save(Raising(), os.path.join(out, "raising.pt"))
    save(ConvRecognizer(classes), os.path.join(out, "conv.pt"))
    save(Filled(classes, float("-inf"), float("inf")), os.path.join(out, "infinite.pt"))
    save(Filled(classes, float("nan"), float("nan")), os.path.join(out, "nan.pt"))
    save(Endless(), os.path.join(out, "endless.pt"))


def write_large(path: str, classes: int, layers: int, width: int):
    torch.manual_seed(29)
    model = LargeRecognizer(classes, layers, width)
    params = sum(p.numel() for p in model.parameters())
    print(f"large model: {params / 1e6:.1f}M parameters", file=sys.stderr)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    save(model, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="kind", required=True)
    t = sub.add_parser("tests")
    t.add_argument("out")
    big = sub.add_parser("large")
    big.add_argument("out")
    big.add_argument("--classes", type=int, default=64)
    big.add_argument("--layers", type=int, default=24)
    big.add_argument("--width", type=int, default=1024)
    args = parser.parse_args()
    torch.set_num_threads(1)
    if args.kind == "tests":
        write_tests(args.out)
    else:
        write_large(args.out, args.classes, args.layers, args.width)


if __name__ == "__main__":
    main()
