#pragma once

// The shape of one generated terrain tile; fixed once made.
class TerrainChunkSettings {
public:
    TerrainChunkSettings(int heightmapResolution, int alphamapResolution, int length, int height)
        : HeightmapResolution(heightmapResolution),
          AlphamapResolution(alphamapResolution),
          Length(length),
          Height(height) {}

    // Samples per side of the height grid.
    const int HeightmapResolution;
    // Cells per side of the texture-weight map.
    const int AlphamapResolution;
    // Edge of the tile along x and z, world units; also the spacing of tile positions.
    const int Length;
    // Height range, world units.
    const int Height;
};
