#include <KORVINA_MODEL/ModuleGridAccess.h>

#include <type_traits>
#include <utility>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Interface.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/Side.h>

namespace KORVINA_MODEL {

namespace {

// The grid records may carry the pipe share of a side; without it the share is derived.
template <typename T, typename = void>
struct HasPipeShare : std::false_type {};
template <typename T>
struct HasPipeShare<T, std::void_t<decltype(std::declval<T>().m_pipeShare)> > : std::true_type {};

template <typename S>
double pipeShareOf(const S & side, double pipeFraction) {
	if constexpr (HasPipeShare<S>::value) {
		(void)pipeFraction;
		return side.m_pipeShare;
	}
	else {
		if (side.m_interface == nullptr || side.m_interface->m_totalArea <= 0)
			return 0;
		return side.m_area / side.m_interface->m_totalArea * pipeFraction;
	}
}

} // namespace


double ModuleGridAccess::pipeShare(const Side & side, double pipeFraction) {
	return pipeShareOf(side, pipeFraction);
}

} // namespace KORVINA_MODEL
