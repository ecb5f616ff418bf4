// The introduction at page 3.
OnboardingScene {
    page: 3
}
