// Two neighbouring double(float(x)) conversions must both round to single precision.
struct U
{
    double a, b;
};
__attribute__((noinline)) U z(double t, double s)
{
    return U{double(float(t)), double(float(s))};
}
int main()
{
    volatile double t = 1234.567, s = 7654.321;
    const U u = z(t, s);
    return u.a == 1234.5670166015625 && u.b == 7654.32080078125 ? 0 : 1;
}
