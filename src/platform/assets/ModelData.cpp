#include "platform/assets/ModelData.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace sq {

namespace {

// cos(half of 30 degrees): keys closer than a 30-degree turn are blended linearly; over such a
// turn a normalised lerp strays from the arc by under 0.04 degrees (measured), which no one sees.
constexpr float kNlerpMinDot = 0.96592583f;

} // namespace

glm::mat4 ModelTransform::Matrix() const
{
    return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

int ModelData::FindNode(std::string_view name) const
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const ModelAnimation* ModelData::FindAnimation(std::string_view name) const
{
    for (const ModelAnimation& animation : animations) {
        if (animation.name == name) {
            return &animation;
        }
    }
    return nullptr;
}

ModelAnimKeys FindAnimKeys(const std::vector<float>& times, std::size_t keyCount, ModelAnimInterpolation interpolation,
                           float t)
{
    const std::size_t last = std::min(times.size(), keyCount) - 1;
    if (!(t > times.front())) { // also catches NaN: a clip sampled at NaN shows its first key
        return {0, 0, 0.0f};
    }
    if (t >= times[last]) {
        return {last, last, 0.0f};
    }
    // Clips are sampled at a steady rate, so where t falls among the keys is nearly always a
    // division away; the search is kept for keys spaced unevenly. Either way `second` is the
    // first key later than t (times rise strictly: the loader sees to it).
    std::size_t second = 0;
    const float spread = times[last] - times.front();
    const std::size_t guess =
        std::min(last - 1, static_cast<std::size_t>((t - times.front()) / spread * static_cast<float>(last)));
    if (times[guess] <= t && t < times[guess + 1]) {
        second = guess + 1;
    } else if (guess + 2 <= last && times[guess + 1] <= t && t < times[guess + 2]) {
        second = guess + 2;
    } else if (guess >= 1 && times[guess - 1] <= t && t < times[guess]) {
        second = guess;
    } else {
        const auto after = std::upper_bound(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(last) + 1, t);
        second = static_cast<std::size_t>(after - times.begin());
    }
    const std::size_t first = second - 1;
    if (interpolation == ModelAnimInterpolation::Step) {
        return {first, first, 0.0f};
    }
    const float span = times[second] - times[first];
    return {first, second, span > 0.0f ? (t - times[first]) / span : 1.0f};
}

std::size_t AnimKeyCount(const ModelAnimChannel& channel)
{
    const std::size_t values = channel.path == ModelAnimPath::Rotation ? channel.rotations.size() : channel.vectors.size();
    return std::min(channel.times.size(), values);
}

glm::vec3 SampleVector(const ModelAnimChannel& channel, float t)
{
    if (channel.times.empty() || channel.vectors.empty()) {
        return channel.path == ModelAnimPath::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
    }
    return SampleVector(channel, FindAnimKeys(channel.times, channel.vectors.size(), channel.interpolation, t));
}

glm::vec3 SampleVector(const ModelAnimChannel& channel, const ModelAnimKeys& keys)
{
    return glm::mix(channel.vectors[keys.first], channel.vectors[keys.second], keys.along);
}

glm::quat SampleRotation(const ModelAnimChannel& channel, float t)
{
    if (channel.times.empty() || channel.rotations.empty()) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return SampleRotation(channel, FindAnimKeys(channel.times, channel.rotations.size(), channel.interpolation, t));
}

glm::quat SampleRotation(const ModelAnimChannel& channel, const ModelAnimKeys& keys)
{
    if (keys.first == keys.second) {
        return channel.rotations[keys.first];
    }
    // Between neighbouring keys of a sampled clip the turn is small, where a normalised lerp
    // follows the arc closely and costs no trigonometry; larger turns take the exact arc. Either way the short way round (the second key flipped if needed).
    const glm::quat a = channel.rotations[keys.first];
    glm::quat b = channel.rotations[keys.second];
    float d = glm::dot(a, b);
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    if (d > kNlerpMinDot) {
        const float u = keys.along;
        return glm::normalize(glm::quat(a.w + (b.w - a.w) * u, a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u,
                                        a.z + (b.z - a.z) * u));
    }
    return glm::normalize(glm::slerp(a, b, keys.along));
}

void Sample(const ModelAnimChannel& channel, float t, ModelTransform& pose)
{
    switch (channel.path) {
    case ModelAnimPath::Translation:
        pose.translation = SampleVector(channel, t);
        break;
    case ModelAnimPath::Rotation:
        pose.rotation = SampleRotation(channel, t);
        break;
    case ModelAnimPath::Scale:
        pose.scale = SampleVector(channel, t);
        break;
    }
}

} // namespace sq
