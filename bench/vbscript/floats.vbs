' A floating-point loop: the midpoint rule for the integral of 4 / (1 + x^2) over [0, 1].
Function Run(n)
  Dim i, x, h, sum
  h = 1 / n
  sum = 0
  For i = 0 To n - 1
    x = (i + 0.5) * h
    sum = sum + 4 / (1 + x * x)
  Next
  Run = Int(sum * h * 1000000000)
End Function
