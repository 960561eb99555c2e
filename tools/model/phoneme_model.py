# SPDX-License-Identifier: GPL-3.0-or-later
"""The phoneme recognizer: raw 16 kHz audio in, log-probabilities of phone classes every 20 ms out.

The feature front end (log-mel, per-take normalisation) is part of the module, so the TorchScript
file alone meets the app's contract: "audio" float32 [1, n] → "logProbs" float32 [1, T, C] with
T = n // 320 + 1 and C the size of "phoneme_vocab.json" (the CTC blank "<pad>" at column 0).
"""
import json
import os
from typing import Tuple

import torch
import torchaudio

SAMPLE_RATE = 16000
HOP = 160           # mel frames every 10 ms; the first convolution halves the rate to 20 ms
EDGE = 3200         # 0.2 s of silence the module adds at both ends in training (whole 20 ms frames)
# ... and once exported. Training takes carry their batch's padding and up to a second of added
# silence, and the per-take normalisation sees all of it: a take with little silence around it
# looks louder than anything heard in training. Two seconds either side make the statistics
# match (phone error rate on held-out sentences 80 % at 0.2 s, 2.5 % at 2 s). A take longer than
# two seconds gets as much silence at each end as it is long: with a fixed two seconds a sentence
# of five would look louder than its training takes did, and whole words of it went unheard.
# Only the statistics need that much: the exported module computes a margin the network's context
# spans and counts the rest in closed form (`exported_edges`, `counted_silence`).
EXPORT_EDGE = 32000
BLANK = "<pad>"


class ConvBlock(torch.nn.Module):
    """A residual dilated convolution. Plain (not depthwise) convolutions: on one CPU core they
    run many times faster for the same context."""

    def __init__(self, width: int, kernel: int, dilation: int, dropout: float):
        super().__init__()
        self.conv = torch.nn.Conv1d(width, width, kernel, padding=dilation * (kernel // 2), dilation=dilation)
        self.norm = torch.nn.BatchNorm1d(width)
        self.dropout = torch.nn.Dropout(dropout)

    def forward(self, x: torch.Tensor) -> torch.Tensor:
        return x + self.dropout(torch.nn.functional.gelu(self.norm(self.conv(x))))


class PhonemeRecognizer(torch.nn.Module):
    """Log-mel features, a strided convolution to 20 ms frames, dilated convolutions that see
    about ±0.4 s around each frame, and a per-frame projection to the tokens."""

    def __init__(self, classes: int, mels: int = 64, width: int = 128,
                 dilations: Tuple[int, ...] = (1, 2, 4, 2, 1), dropout: float = 0.1):
        super().__init__()
        self.mel = torchaudio.transforms.MelSpectrogram(
            sample_rate=SAMPLE_RATE, n_fft=512, win_length=400, hop_length=HOP, n_mels=mels,
            f_min=50.0, f_max=7600.0)
        self.subsample = torch.nn.Conv1d(mels, width, 5, stride=2, padding=2)
        self.blocks = torch.nn.Sequential(*[ConvBlock(width, 5, d, dropout) for d in dilations])
        self.out = torch.nn.Conv1d(width, classes, 1)
        # `edge`: samples of silence computed at both ends; `silence`: samples more at both ends
        # that count in the normalisation's statistics without being computed, at the least
        # (0 in training).
        self.hop, self.edge, self.silence = HOP, EDGE, 0

    def forward(self, audio: torch.Tensor) -> torch.Tensor:
        # Takes are often cut right at the speech: without silence around it, the first and last
        # sounds fall on the convolutions' zero padding and are lost.
        frames = audio.size(1) // (2 * self.hop) + 1
        mel = self.mel(torch.nn.functional.pad(audio, (self.edge, self.edge)))
        if self.silence == 0:
            x = self.normalised(mel)
        else:
            x = self.normalised_with_silence(mel, self.counted_silence(audio.size(1)))
        x = self.blocks(torch.nn.functional.gelu(self.subsample(x)))
        first = self.edge // (2 * self.hop)
        x = x[:, :, first: first + frames]
        return torch.log_softmax(self.out(x).transpose(1, 2), dim=2)

    def counted_silence(self, samples: int) -> int:
        """Samples of silence counted at each end of a take of `samples`: together with the margin
        computed, EXPORT_EDGE or the take's own length (in whole hops), whichever is more."""
        return max(self.silence, (samples - self.edge) // self.hop * self.hop)

    def normalised(self, mel: torch.Tensor) -> torch.Tensor:
        # Digital silence gets a floor 30 dB under each band's mean, like a quiet microphone's.
        mel = mel + 1e-3 * mel.mean(dim=2, keepdim=True)
        x = torch.log(mel + 1e-6)
        # Per take and mel band: loudness and microphone colour do not matter.
        return (x - x.mean(dim=2, keepdim=True)) / (x.std(dim=2, keepdim=True) + 1e-3)

    def normalised_with_silence(self, mel: torch.Tensor, silence: int) -> torch.Tensor:
        """`normalised` of the mel frames with `silence` more samples of digital silence at both
        ends, returning only the frames given. Frames whose window lies wholly in digital silence
        are exactly 0, so their share of the mean and unbiased deviation is known in closed form."""
        silent = 2 * (silence // self.hop)
        count = mel.size(2) + silent
        floor = 1e-3 * (mel.sum(dim=2, keepdim=True) / count)
        quiet = torch.log(floor + 1e-6)
        # Measured from the silence's value: the silent frames add nothing to the sums, and a take
        # of digital silence normalises to exactly 0 rather than to rounding noise over 1e-3.
        x = torch.log(mel + floor + 1e-6) - quiet
        mean = x.sum(dim=2, keepdim=True) / count
        x = x - mean
        spread = (x * x).sum(dim=2, keepdim=True) + silent * mean * mean
        return x / (torch.sqrt(spread / (count - 1)) + 1e-3)


def exported_edges(model: PhonemeRecognizer) -> Tuple[int, int]:
    """(edge, silence) of the exported module: the silence computed at both ends, whole 20 ms
    frames as wide as the network's context (the strided convolution's and the dilated ones'),
    and the rest of EXPORT_EDGE, counted only (more for a longer take, `counted_silence`). Beyond
    the margin the convolutions see their zero padding instead of normalised silence; the margin
    keeps that from reaching the take's frames."""
    stride = model.subsample.stride[0]
    context = -(-model.subsample.padding[0] // stride)
    for block in model.blocks:
        context += block.conv.dilation[0] * (block.conv.kernel_size[0] // 2)
    edge = context * stride * HOP
    return edge, EXPORT_EDGE - edge


def frames_for(samples: int) -> int:
    """Output frames of a take of `samples` samples."""
    mel_frames = samples // HOP + 1
    return (mel_frames - 1) // 2 + 1


def make_vocabulary(classes):
    """The blank first, then the tokens in code point order. Each token is a class name: the app's
    class map feeds every class of a German model from exactly one column; in a model of several
    languages a language may read two tokens as one of its classes (model_tokens.py), and the
    class map adds their probabilities."""
    vocab = {BLANK: 0}
    for i, c in enumerate(sorted(set(classes))):
        vocab[c] = i + 1
    return vocab


def write_vocabulary(vocab, path):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(vocab, f, ensure_ascii=False, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(tmp, path)


def read_vocabulary(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def greedy_decode(log_probs: torch.Tensor, names):
    """The best path's classes without repeats and blanks, for one take's [T, C] log-probabilities."""
    best = log_probs.argmax(dim=1).tolist()
    out, previous = [], -1
    for k in best:
        if k != previous and k != 0:
            out.append(names[k])
        previous = k
    return out


def edit_distance(a, b) -> int:
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        diagonal, row[0] = row[0], i
        for j, y in enumerate(b, 1):
            diagonal, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, diagonal + (x != y))
    return row[len(b)]


def load_scripted(path):
    model = torch.jit.load(path, map_location="cpu")
    model.eval()
    return model
