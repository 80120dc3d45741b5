#!/usr/bin/perl
# Draws LevelSwap.exe's icon and writes it as a .ico file to standard output:
#
#   perl app/icon/draw_icon.pl > app/icon/levelswap.ico
#
# Three level sets as folders, stacked, the active one in front, and an arrow
# bringing a parked set forward. The build uses the committed levelswap.ico
# and needs no image tool; this script is its source, and Perl is on every
# Debian system. Everything is computed here, with no time stamp and no
# library, so a run gives the same bytes anywhere (a package test holds that).
use strict;
use warnings;

# The sizes Windows asks for: small icons at 100 %, 150 % and 200 %, and
# Explorer's large ones. Each is drawn at its own size, not scaled down.
my @sizes = (16, 24, 32, 48);

# Shapes on a 48 by 48 canvas, back to front. A shape is a signed distance
# function (negative inside) with a fill and an outline colour (RGB).
sub rounded_box {
  my ($left, $top, $right, $bottom, $radius) = @_;
  my ($cx, $cy) = (($left + $right) / 2, ($top + $bottom) / 2);
  my ($hx, $hy) = (($right - $left) / 2 - $radius, ($bottom - $top) / 2 - $radius);
  return sub {
    my ($x, $y) = @_;
    my ($qx, $qy) = (abs($x - $cx) - $hx, abs($y - $cy) - $hy);
    my ($ox, $oy) = ($qx > 0 ? $qx : 0, $qy > 0 ? $qy : 0);
    my $in = $qx > $qy ? $qx : $qy;
    return sqrt($ox * $ox + $oy * $oy) + ($in < 0 ? $in : 0) - $radius;
  };
}

# A convex polygon, its corners listed clockwise on screen (y grows down).
sub polygon {
  my @corners = @_;
  my @edges;
  for my $i (0 .. $#corners) {
    my ($ax, $ay) = @{$corners[$i]};
    my ($bx, $by) = @{$corners[($i + 1) % @corners]};
    my $length = sqrt(($bx - $ax)**2 + ($by - $ay)**2);
    push @edges, [$ax, $ay, ($ay - $by) / $length, ($bx - $ax) / $length];
  }
  return sub {
    my ($x, $y) = @_;
    my $distance;
    for my $edge (@edges) {
      my ($ax, $ay, $nx, $ny) = @$edge;
      my $d = -(($x - $ax) * $nx + ($y - $ay) * $ny);
      $distance = $d if !defined $distance || $d > $distance;
    }
    return $distance;
  };
}

sub union {
  my @parts = @_;
  return sub {
    my $distance;
    for my $part (@parts) {
      my $d = $part->(@_);
      $distance = $d if !defined $distance || $d < $distance;
    }
    return $distance;
  };
}

# A folder with its tab, its top left corner at (x, y).
sub folder {
  my ($x, $y) = @_;
  return union(rounded_box($x, $y + 3, $x + 30, $y + 25, 2.5),
               rounded_box($x, $y, $x + 13, $y + 6, 2));
}

my @shapes = (
  [folder(15, 3),  [0x8f, 0xa9, 0xc9], [0x3d, 0x5a, 0x80]],    # parked sets
  [folder(9, 10),  [0xb4, 0xc9, 0xe2], [0x3d, 0x5a, 0x80]],
  [folder(2, 17),  [0xf6, 0xc4, 0x45], [0x9a, 0x6a, 0x0c]],    # the active set, Lev
  [union(rounded_box(35, 34.5, 47, 41.5, 1),                  # the arrow
         polygon([37, 29], [37, 47], [26, 38])),
   [0x3c, 0xb0, 0x5a], [0x1b, 0x60, 0x2e]],
);

# One pixel's colour, straight RGBA: 8 by 8 samples, each taking the colour
# of the front shape there, outlined one pixel wide at every size.
sub pixel {
  my ($size, $column, $row) = @_;
  my $unit = 48 / $size;
  my ($covered, $red, $green, $blue) = (0, 0, 0, 0);
  for my $sy (0 .. 7) {
    for my $sx (0 .. 7) {
      my ($x, $y) = (($column + ($sx + 0.5) / 8) * $unit, ($row + ($sy + 0.5) / 8) * $unit);
      my $colour;
      for my $shape (@shapes) {
        my ($inside, $fill, $outline) = @$shape;
        my $d = $inside->($x, $y);
        $colour = $d > -$unit ? $outline : $fill if $d < 0;
      }
      next unless $colour;
      ++$covered;
      $red += $colour->[0];
      $green += $colour->[1];
      $blue += $colour->[2];
    }
  }
  return (0, 0, 0, 0) unless $covered;
  return map { int($_ + 0.5) } ($red / $covered, $green / $covered, $blue / $covered,
                               $covered * 255 / 64);
}

# One image of the file: a 32-bit bitmap, bottom row first, then the 1-bit
# mask older Windows versions draw with (set where the pixel is transparent).
sub image {
  my ($size) = @_;
  my ($colours, $mask) = ('', '');
  for my $row (reverse 0 .. $size - 1) {
    my $bits = '';
    for my $column (0 .. $size - 1) {
      my ($red, $green, $blue, $alpha) = pixel($size, $column, $row);
      $colours .= pack('C4', $blue, $green, $red, $alpha);
      $bits .= $alpha ? '0' : '1';
    }
    $bits .= '0' x (-length($bits) % 32);    # rows end on a 4-byte boundary
    $mask .= pack('B*', $bits);
  }
  # BITMAPINFOHEADER: the height counts the colours and the mask together.
  my $header = pack('V l< l< v v V V l< l< V V', 40, $size, 2 * $size, 1, 32, 0,
                    length($colours) + length($mask), 0, 0, 0, 0);
  return $header . $colours . $mask;
}

my @images = map { image($_) } @sizes;
# ICONDIR, then one ICONDIRENTRY per image, then the images.
my $file = pack('v3', 0, 1, scalar @sizes);
my $offset = 6 + 16 * @sizes;
for my $i (0 .. $#sizes) {
  $file .= pack('C4 v2 V2', $sizes[$i], $sizes[$i], 0, 0, 1, 32, length($images[$i]), $offset);
  $offset += length($images[$i]);
}
binmode STDOUT;
print $file, @images;
