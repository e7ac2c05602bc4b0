#include <KORVINA_MODEL/ModuleGridAccess.h>

#include <type_traits>
#include <utility>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Interface.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/Side.h>

namespace KORVINA_MODEL {

namespace {

// Detection of optional fields of the grid records.

template <typename T, typename = void>
struct HasWidths : std::false_type {};
template <typename T>
struct HasWidths<T, std::void_t<decltype(std::declval<T>().m_dx), decltype(std::declval<T>().m_dy),
								 decltype(std::declval<T>().m_dz)> > : std::true_type {};

template <typename T, typename = void>
struct HasWeights : std::false_type {};
template <typename T>
struct HasWeights<T, std::void_t<decltype(std::declval<T>().m_weightLeft),
								  decltype(std::declval<T>().m_weightRight)> > : std::true_type {};

template <typename T, typename = void>
struct HasContactCond : std::false_type {};
template <typename T>
struct HasContactCond<T, std::void_t<decltype(std::declval<T>().m_contactCond)> > : std::true_type {};

template <typename T, typename = void>
struct HasPipeShare : std::false_type {};
template <typename T>
struct HasPipeShare<T, std::void_t<decltype(std::declval<T>().m_pipeShare)> > : std::true_type {};


template <typename E>
double widthOf(const E & element, int direction) {
	if constexpr (HasWidths<E>::value) {
		switch (direction) {
			case 0 : return element.m_dx;
			case 1 : return element.m_dy;
			default : return element.m_dz;
		}
	}
	else {
		const ModelImpl * model = currentModel();
		if (model == nullptr)
			return 0;
		const KORVINA::Disc & disc = model->m_project.m_disc;
		const std::vector<double> * steps = nullptr;
		unsigned int index = 0;
		switch (direction) {
			case 0 : steps = &disc.XSteps.m_data; index = element.m_i; break;
			case 1 : steps = &disc.YSteps.m_data; index = element.m_j; break;
			default : steps = &disc.ZSteps.m_data; index = element.m_k; break;
		}
		// a single z width of 0 marks a rotation-symmetric grid: dz is 0 there
		if (index >= steps->size())
			return 0;
		return (*steps)[index];
	}
}


template <typename S>
void weightsOf(const S & side, double & wL, double & wR) {
	if constexpr (HasWeights<S>::value) {
		wL = side.m_weightLeft;
		wR = side.m_weightRight;
	}
	else {
		const ModelImpl & model = *currentModel();
		const double dL = side.m_leftElement >= 0 ?
			widthOf(model.m_elements[static_cast<unsigned int>(side.m_leftElement)], side.m_direction) : 0;
		const double dR = side.m_rightElement >= 0 ?
			widthOf(model.m_elements[static_cast<unsigned int>(side.m_rightElement)], side.m_direction) : 0;
		if (dL + dR <= 0) {
			wL = wR = 0.5;
			return;
		}
		wL = dL / (dL + dR);
		wR = dR / (dL + dR);
	}
}


template <typename S>
const KORVINA::ContactCond * contactOf(const S & side) {
	if constexpr (HasContactCond<S>::value)
		return side.m_contactCond;
	else
		return nullptr;
}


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
	return widthOf(element, direction);
}


double ModuleGridAccess::weightLeft(const Side & side) {
	double wL = 0, wR = 0;
	weightsOf(side, wL, wR);
	return wL;
}


double ModuleGridAccess::weightRight(const Side & side) {
	double wL = 0, wR = 0;
	weightsOf(side, wL, wR);
	return wR;
}


const KORVINA::ContactCond * ModuleGridAccess::contactCond(const Side & side) {
	return contactOf(side);
}


double ModuleGridAccess::pipeShare(const Side & side, double pipeFraction) {
	return pipeShareOf(side, pipeFraction);
}


unsigned int ModuleGridAccess::boundaryElement(const Side & side) {
	return static_cast<unsigned int>(side.m_leftElement >= 0 ? side.m_leftElement : side.m_rightElement);
}

} // namespace KORVINA_MODEL
