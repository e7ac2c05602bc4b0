#ifndef PORA_ChartFunctionH
#define PORA_ChartFunctionH

#include <ZEK/LinearSpline.h>

namespace PORA {

class Material;

/*! Material properties at 293.15 K as functions of one value, for the tables, charts and value
	inputs of the material editor. Each object keeps a pointer to its material, which must outlive
	it, and takes care of the material kinds (air, tight materials) and of the alternative ways a
	material describes a property. Transport properties are those of the U direction; the material
	must have been prepared for calculation.
*/
class ChartFunction {
public:
	explicit ChartFunction(const Material & m) : m_material(&m) {}
	virtual ~ChartFunction() = default;
	/*! The property at the argument. */
	virtual double operator()(double x) const = 0;

protected:
	const Material * m_material;
};


/*! The reference moisture content of the chart functions: THETA_EFF, for air the liquid water
	volume fraction of saturated vapour at 293.15 K. */
double chartReferenceMoistureContent(const Material & m);


/*! Air permeability Kg in s over the moisture content; 0 for air-tight materials. */
class ChartFunctionKg : public ChartFunction {
public:
	explicit ChartFunctionKg(const Material & m) : ChartFunction(m) {}
	double operator()(double thetal) const override;
};

/*! Thermal conductivity in W/mK over the moisture content. */
class ChartFunctionLambdaThetal : public ChartFunction {
public:
	explicit ChartFunctionLambdaThetal(const Material & m) : ChartFunction(m) {}
	double operator()(double thetal) const override;
};

/*! Thermal conductivity in W/mK of the dry material over the temperature in C. */
class ChartFunctionLambdaT : public ChartFunction {
public:
	explicit ChartFunctionLambdaT(const Material & m) : ChartFunction(m) {}
	double operator()(double temperatureC) const override;
};

/*! Moisture content over pF = log10(-pc in Pa). */
class ChartFunctionThetalPF : public ChartFunction {
public:
	ChartFunctionThetalPF(const Material & m, double thetaRef) : ChartFunction(m), m_thetaRef(thetaRef) {}
	double operator()(double pF) const override;
private:
	double m_thetaRef;
};

/*! pF over the moisture content. */
class ChartFunctionPFThetal : public ChartFunction {
public:
	ChartFunctionPFThetal(const Material & m, double thetaRef) : ChartFunction(m), m_thetaRef(thetaRef) {}
	double operator()(double thetal) const override;
private:
	double m_thetaRef;
};

/*! Moisture content over the relative humidity (0..1). */
class ChartFunctionThetalRH : public ChartFunction {
public:
	ChartFunctionThetalRH(const Material & m, double thetaRef) : ChartFunction(m), m_thetaRef(thetaRef) {}
	double operator()(double rh) const override;
private:
	double m_thetaRef;
};

/*! Relative humidity (0..1) over the moisture content. */
class ChartFunctionRHThetal : public ChartFunction {
public:
	ChartFunctionRHThetal(const Material & m, double thetaRef) : ChartFunction(m), m_thetaRef(thetaRef) {}
	double operator()(double thetal) const override;
private:
	double m_thetaRef;
};

/*! Liquid conductivity Kl in s over the moisture content. With the diffusivity flag (the material
	describes liquid transport by its diffusivity only) Kl is the derivative of the Kirchhoff potential. */
class ChartFunctionKl : public ChartFunction {
public:
	ChartFunctionKl(const Material & m, bool diffusivityOnly) : ChartFunction(m), m_diffusivityOnly(diffusivityOnly) {}
	double operator()(double thetal) const override;
private:
	bool m_diffusivityOnly;
};

/*! Liquid diffusivity Dl in m2/s over the moisture content. Without the diffusivity flag it is
	derived from Kl and the slope of the capillary pressure function built from pC(Theta_l)_de. */
class ChartFunctionDl : public ChartFunction {
public:
	ChartFunctionDl(const Material & m, bool diffusivityOnly);
	double operator()(double thetal) const override;
private:
	bool				m_diffusivityOnly;
	/*! Capillary pressure in Pa over the moisture content; empty when the material gives none. */
	ZEK::LinearSpline	m_pc;
};

/*! Vapour permeability Kv in s over the moisture content; -1 when it cannot be computed. */
class ChartFunctionKv : public ChartFunction {
public:
	ChartFunctionKv(const Material & m, double thetaRef) : ChartFunction(m), m_rhThetal(m, thetaRef) {}
	double operator()(double thetal) const override;
private:
	ChartFunctionRHThetal m_rhThetal;
};

/*! Vapour diffusion resistance factor over the relative humidity (0..1). */
class ChartFunctionMew : public ChartFunction {
public:
	ChartFunctionMew(const Material & m, double thetaRef) : ChartFunction(m), m_thetaRef(thetaRef) {}
	double operator()(double rh) const override;
private:
	double m_thetaRef;
};

} // namespace PORA

#endif // PORA_ChartFunctionH
