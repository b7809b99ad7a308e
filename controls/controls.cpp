// placeholder until the flat button lands
namespace vq::controls { int version() { return 1; } }
