/*
 * Stores a terrain's heights, texture weights, layers and trees, and tells subscribed consumers
 * what changed. Setters store the new values, then call a Mark method, which bumps the version and
 * updates the live TerrainChanges records through ForEachConsumer. Block writes record a
 * rectangle; a new resolution, size, layer list or tree list sets the structure flag. Consumers
 * pick these marks up themselves, or at once when SyncHeightmap calls their onSync. Interpolated
 * queries go through TriangleAt.
 */
#include "platform/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

// The resolutions are declared before the arrays, so their defaults are already set here: 33 × 33
// heights at 0 and 16 × 16 weights of 1 for the single layer.
TerrainData::TerrainData()
    : heights_(static_cast<std::size_t>(resolution_ * resolution_), 0.0f),
      alphamaps_(static_cast<std::size_t>(alphaResolution_ * alphaResolution_), 1.0f) {}

void TerrainData::SetHeightmapResolution(int resolution) {
    if (resolution < 2)
        throw std::invalid_argument("heightmap resolution below 2");
    resolution_ = resolution;
    heights_.assign(static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution), 0.0f);
    MarkStructure();
}

void TerrainData::SetSize(const glm::vec3& size) {
    size_ = size;
    MarkStructure();
}

// R samples span R - 1 gaps: 33 samples over 100 units stand 3.125 units apart.
glm::vec3 TerrainData::heightmapScale() const {
    float cells = static_cast<float>(resolution_ - 1);
    return {size_.x / cells, size_.y, size_.z / cells};
}

float TerrainData::GetHeight(int x, int y) const {
    x = std::clamp(x, 0, resolution_ - 1);
    y = std::clamp(y, 0, resolution_ - 1);
    return heights_[static_cast<std::size_t>(y) * static_cast<std::size_t>(resolution_) +
                    static_cast<std::size_t>(x)] *
           size_.y;
}

Grid<float> TerrainData::GetHeights(int xBase, int yBase, int width, int height) const {
    CheckBlock(xBase, yBase, width, height, resolution_);
    Grid<float> block(height, width);
    for (int r = 0; r < height; ++r) {
        const float* row = heights_.data() + static_cast<std::size_t>(yBase + r) * resolution_ + xBase;
        std::copy(row, row + width, block.data() + static_cast<std::size_t>(r) * width);
    }
    return block;
}

void TerrainData::SetHeights(int xBase, int yBase, const Grid<float>& heights) {
    // Checked before the first write, so a block that does not fit leaves the map untouched.
    CheckBlock(xBase, yBase, heights.columns(), heights.rows(), resolution_);
    for (int r = 0; r < heights.rows(); ++r) {
        const float* src = heights.data() + static_cast<std::size_t>(r) * heights.columns();
        std::transform(src, src + heights.columns(),
                       heights_.data() + static_cast<std::size_t>(yBase + r) * resolution_ + xBase,
                       [](float h) { return std::clamp(h, 0.0f, 1.0f); });
    }
    // An empty block adds nothing to the pending rectangle but still bumps the version.
    MarkHeights({xBase, yBase, heights.columns(), heights.rows()});
}

TerrainData::TrianglePoint TerrainData::TriangleAt(float u, float v) const {
    float cells = static_cast<float>(resolution_ - 1);
    float fx = std::clamp(u, 0.0f, 1.0f) * cells;
    float fz = std::clamp(v, 0.0f, 1.0f) * cells;
    // Keeps the far edge in the last cell: with 33 samples u = 1 gives fx = 32, so x becomes 31
    // and tx 1, and x + 1 stays inside the map.
    int x = std::min(static_cast<int>(fx), resolution_ - 2);
    int z = std::min(static_cast<int>(fz), resolution_ - 2);
    float tx = fx - static_cast<float>(x);
    float tz = fz - static_cast<float>(z);
    auto at = [&](int c, int r) { return heights_[static_cast<std::size_t>(r) * resolution_ + c]; };
    float h00 = at(x, z), h10 = at(x + 1, z), h01 = at(x, z + 1), h11 = at(x + 1, z + 1);
    // Turns a normalised difference across one cell into a world slope. At the default size and
    // resolution the factor is 100 × 32 / 100 = 32, so a step of 0.01 is a slope of 0.32.
    const float toX = size_.y * cells / size_.x, toZ = size_.y * cells / size_.z;
    // The diagonal runs from (x + 1, z) to (x, z + 1): below it the triangle holds (x, z).
    if (tx + tz <= 1.0f)
        return {(h00 + (h10 - h00) * tx + (h01 - h00) * tz) * size_.y, (h10 - h00) * toX, (h01 - h00) * toZ};
    // The other triangle is measured back from its corner h11. On the diagonal both formulas give
    // h10 × tx + h01 × tz, so the surface has no step there.
    return {(h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - tz)) * size_.y, (h11 - h01) * toX,
            (h11 - h10) * toZ};
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    return TriangleAt(u, v).height;
}

TerrainData::Surface TerrainData::GetInterpolatedSurface(float u, float v) const {
    const TrianglePoint p = TriangleAt(u, v);
    // The y of 1 keeps the normal pointing up and its length above zero.
    return {p.height, glm::normalize(glm::vec3(-p.slopeX, 1.0f, -p.slopeZ))};
}

std::pair<float, float> TerrainData::HeightRange() const {
    // The resolution is at least 2, so the array is not empty and both iterators can be read.
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    return {*lo, *hi};
}

void TerrainData::SetAlphamapResolution(int resolution) {
    if (resolution < 1)
        throw std::invalid_argument("alphamap resolution below 1");
    alphaResolution_ = resolution;
    alphamaps_.assign(static_cast<std::size_t>(resolution) * resolution * alphaLayers_, 0.0f);
    // Steps one cell at a time, landing on each cell's layer 0 weight.
    for (std::size_t i = 0; i < alphamaps_.size(); i += static_cast<std::size_t>(alphaLayers_))
        alphamaps_[i] = 1.0f;
    MarkStructure();
}

Grid3<float> TerrainData::GetAlphamaps(int x, int y, int width, int height) const {
    CheckBlock(x, y, width, height, alphaResolution_);
    Grid3<float> block(height, width, alphaLayers_);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            for (int l = 0; l < alphaLayers_; ++l)
                block(r, c, l) =
                    alphamaps_[(static_cast<std::size_t>(y + r) * alphaResolution_ + (x + c)) * alphaLayers_ +
                               l];
    return block;
}

// Weights are stored as given, neither clamped nor made to sum to 1.
void TerrainData::SetAlphamaps(int x, int y, const Grid3<float>& maps) {
    CheckBlock(x, y, maps.columns(), maps.rows(), alphaResolution_);
    if (maps.layers() > alphaLayers_)
        throw std::out_of_range("more texture layers than the terrain has");
    for (int r = 0; r < maps.rows(); ++r)
        for (int c = 0; c < maps.columns(); ++c)
            for (int l = 0; l < maps.layers(); ++l)
                alphamaps_[(static_cast<std::size_t>(y + r) * alphaResolution_ + (x + c)) * alphaLayers_ +
                           l] = maps(r, c, l);
    MarkAlphamaps({x, y, maps.columns(), maps.rows()});
}

void TerrainData::SetTerrainLayers(std::vector<TerrainLayer> layers) {
    layers_ = std::move(layers);
    // An empty layer list still leaves one weight per cell.
    int count = std::max(1, static_cast<int>(layers_.size()));
    if (count != alphaLayers_) {
        std::vector<float> resized(static_cast<std::size_t>(alphaResolution_) * alphaResolution_ * count,
                                   0.0f);
        // The stride changes, so weights are copied cell by cell. Going from 2 layers to 3, cell 5
        // moves from indices 10 and 11 to 15 and 16, and index 17 stays 0.
        int kept = std::min(count, alphaLayers_);
        for (std::size_t cell = 0; cell < static_cast<std::size_t>(alphaResolution_) * alphaResolution_;
             ++cell)
            for (int l = 0; l < kept; ++l)
                resized[cell * count + l] = alphamaps_[cell * alphaLayers_ + l];
        alphamaps_ = std::move(resized);
        alphaLayers_ = count;
    }
    MarkStructure();
}

void TerrainData::SetTreePrototypes(std::vector<TreePrototype> prototypes) {
    prototypes_ = std::move(prototypes);
    MarkStructure();
}

void TerrainData::SetTreeInstances(std::vector<TreeInstance> trees) {
    trees_ = std::move(trees);
    MarkStructure();
}

void TerrainData::AddTreeInstance(const TreeInstance& tree) {
    trees_.push_back(tree);
    MarkStructure();
}

void TerrainData::SyncHeightmap() {
    // Copies, so a callback may subscribe or drop its own record.
    std::vector<std::shared_ptr<TerrainChanges>> live;
    // Pending is tested for all records before the first callback runs. Nothing is cleared here;
    // that is left to the consumer's Take calls.
    for (auto& weak : consumers_)
        if (auto c = weak.lock(); c && c->pending() && c->onSync)
            live.push_back(std::move(c));
    for (auto& c : live)
        c->onSync();
}

std::shared_ptr<TerrainChanges> TerrainData::Subscribe() {
    auto changes = std::make_shared<TerrainChanges>();
    // Expired records are dropped here, so they do not pile up as consumers come and go. A new
    // record starts with nothing pending.
    std::erase_if(consumers_, [](const std::weak_ptr<TerrainChanges>& w) { return w.expired(); });
    consumers_.push_back(changes);
    return changes;
}

void TerrainData::CheckBlock(int x, int y, int width, int height, int resolution) const {
    if (width < 0 || height < 0 || x < 0 || y < 0 || x + width > resolution || y + height > resolution)
        throw std::out_of_range("terrain block outside the map");
}

template <class F>
void TerrainData::ForEachConsumer(F&& f) {
    // Counts the write even when nobody is subscribed.
    ++version_;
    for (auto& weak : consumers_)
        if (auto c = weak.lock())
            f(*c);
}

void TerrainData::MarkHeights(const GridRect& rect) {
    // The union is a bounding box: single cells at (0, 0) and (10, 10) become one 11 × 11
    // rectangle.
    ForEachConsumer([&](TerrainChanges& c) { c.heights = GridRect::Union(c.heights, rect); });
}

void TerrainData::MarkAlphamaps(const GridRect& rect) {
    ForEachConsumer([&](TerrainChanges& c) { c.alphamaps = GridRect::Union(c.alphamaps, rect); });
}

void TerrainData::MarkStructure() {
    // Rectangles already pending stay as they were, so they may refer to the former resolution.
    ForEachConsumer([](TerrainChanges& c) { c.structure = true; });
}
