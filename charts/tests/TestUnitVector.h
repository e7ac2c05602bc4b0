#ifndef GRAFO_TESTS_TestUnitVectorH
#define GRAFO_TESTS_TestUnitVectorH

#include <utility>
#include <vector>

#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

/*! A data vector with its unit, for the series of the line models in the tests. */
inline ZEK::UnitVector vec(std::vector<double> values, const char * unit) {
	ZEK::UnitVector v;
	v.m_unit = ZEK::Unit(unit);
	v.m_data = std::move(values);
	return v;
}

#endif // GRAFO_TESTS_TestUnitVectorH
