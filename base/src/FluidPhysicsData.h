#ifndef ZEK_FluidPhysicsDataH
#define ZEK_FluidPhysicsDataH

namespace ZEK {

/*! Fluids of the built-in property table. */
enum FluidKind {
	FLUID_WATER,
	FLUID_ETHYLENE_GLYCOL,
	FLUID_PROPYLENE_GLYCOL
};

/*! One row of the built-in property table. */
struct FluidPropertyRow {
	FluidKind	fluid;
	double		volumeFraction;			///< glycol volume fraction, 0 for water
	double		temperature;			///< in C
	double		density;				///< in kg/m3
	double		dynamicViscosity;		///< in Pa s
	double		kinematicViscosity;		///< in m2/s
	double		thermalConductivity;	///< in W/mK
	double		heatCapacity;			///< in J/kgK
};

/*! Rows ordered by fluid, volume fraction and temperature. */
extern const FluidPropertyRow FLUID_PROPERTY_ROWS[];
extern const unsigned int FLUID_PROPERTY_ROW_COUNT;

} // namespace ZEK

#endif // ZEK_FluidPhysicsDataH
