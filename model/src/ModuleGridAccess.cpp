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


double ModuleGridAccess::elementWidth(const Element & element, int direction) {
	switch (direction) {
		case 0 : return element.m_dx;
		case 1 : return element.m_dy;
		default : return element.m_dz;
	}
}


double ModuleGridAccess::weightLeft(const Side & side) {
	return side.m_weightLeft;
}


double ModuleGridAccess::weightRight(const Side & side) {
	return side.m_weightRight;
}


const KORVINA::ContactCond * ModuleGridAccess::contactCond(const Side & side) {
	return side.m_contactCond;
}


double ModuleGridAccess::pipeShare(const Side & side, double pipeFraction) {
	return pipeShareOf(side, pipeFraction);
}

} // namespace KORVINA_MODEL
