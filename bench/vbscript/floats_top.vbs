' A floating-point loop at the top level: the midpoint rule for the integral of
' 4 / (1 + x^2) over [0, 1], summed in module-level variables.
Dim n, i, x, h, sum
n = CLng(InputBox("n"))
h = 1 / n
sum = 0
For i = 0 To n - 1
  x = (i + 0.5) * h
  sum = sum + 4 / (1 + x * x)
Next
MsgBox Int(sum * h * 1000000000)
