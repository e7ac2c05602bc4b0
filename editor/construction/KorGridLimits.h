#ifndef KorGridLimitsH
#define KorGridLimitsH

/*! The largest number a length field of the grid editing takes (in the unit it shows). Widths far
	beyond any construction (1e308 and the like) would add up to infinity in the grid. */
namespace KorGridLimits {

constexpr double MAX_LENGTH_NUMBER = 1e6;

} // namespace KorGridLimits

#endif // KorGridLimitsH
