// placeholder until the control library lands
namespace zumbel { int version() { return 1; } }
