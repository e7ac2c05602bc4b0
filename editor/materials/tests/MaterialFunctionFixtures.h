#ifndef MaterialFunctionFixturesH
#define MaterialFunctionFixturesH

#include <string>
#include <vector>

#include <ZEK/LinearSpline.h>

#include <PORA/Material.h>

namespace KorvinaTest {
	class ScratchDir;
}

/*! Small materials for the tests of the function-table editor and the material charts. */
namespace MaterialFunctionFixtures {

/*! A valid spline of the values. */
ZEK::LinearSpline spline(const std::vector<double> & x, const std::vector<double> & y);

/*! A material with the base parameters only: RHO 1500, CE 850, THETA_POR 0.4, THETA_EFF 0.3,
	LAMBDA 0.5, MEW 10, KLEFF 1e-9, KG 1e-6; ID 12, named "Brick". */
PORA::Material baseMaterial();

/*! The base material with the retention curve and its inverse (0.3 at pC 0, 0.1 at pC 6, 0 at
	pC 12), lgKl(Theta_l) and lgKv(Theta_l). */
PORA::Material hygricMaterial();

/*! The material written with PORA::Material::write into the directory and read back. */
PORA::Material writtenAndRead(PORA::Material m, const KorvinaTest::ScratchDir & dir, const std::string & name);

} // namespace MaterialFunctionFixtures

#endif // MaterialFunctionFixturesH
